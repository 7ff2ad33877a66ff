#include "platform/reports/preparation.h"

#include "platform/reports/report_error.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace reports {

namespace {

QString ErrorText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromStdString(e.what());
    } catch (...) {
        return QStringLiteral("Eroare necunoscuta la pregatirea raportului");
    }
}

// Input that acts: a click or a key. Moving the pointer, the wheel and painting change
// nothing of the program's data.
bool IsUserAction(QEvent::Type t)
{
    switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride: // a key that is a menu's shortcut reaches no widget as a key press
    case QEvent::TouchBegin:
        return true;
    default:
        return false;
    }
}

QString DataChangedText()
{
    return QStringLiteral("Datele raportului s-au schimbat in timp ce se pregatea; deschideti raportul din nou.");
}

} // namespace

Preparation::Preparation(std::unique_ptr<PageGenerator> generator) : generator_(std::move(generator)) {}

Preparation::~Preparation()
{
    if (state_ == State::Running)
        cancel();
    stopTimer();
}

const PreparedReport& Preparation::pages() const
{
    return generator_ ? generator_->output() : result_;
}

int Preparation::readyPages() const
{
    return generator_ ? generator_->readyPages() : result_.pageCount();
}

void Preparation::prepareFirstPage()
{
    try {
        runUntil(true);
    } catch (...) {
        fail(std::current_exception(), {});
        throw;
    }
}

// Resumes where the preparation stopped and steps until `enough` says so, stopping only
// where the datasets may be given back; then completes the report, or stops there again.
template <class Enough>
void Preparation::advance(Enough enough)
{
    if (suspended_) {
        suspended_ = false;
        if (!generator_->resume())
            throw ReportError(DataChangedText());
    }
    bool more = true;
    while (more && !(enough() && generator_->canPause()))
        more = generator_->step();
    if (!more)
        complete();
    else {
        generator_->suspend();
        suspended_ = true;
    }
}

// Steps until the first page is done (or the whole report).
void Preparation::runUntil(bool firstPageOnly)
{
    if (state_ != State::Running)
        return;
    // The first page: in a report that counts its pages first, the first page counted.
    advance([&] { return firstPageOnly && generator_->output().pageCount() >= 2; });
}

void Preparation::continueInBackground()
{
    if (state_ != State::Running || timer_ || !QCoreApplication::instance())
        return;
    timer_ = new QTimer(this);
    timer_->setInterval(0);
    connect(timer_, &QTimer::timeout, this, [this] { slice(); });
    timer_->start();
    if (!watchingInput_) {
        qApp->installEventFilter(this);
        watchingInput_ = true;
    }
}

void Preparation::slice()
{
    if (state_ != State::Running) {
        stopTimer();
        return;
    }
    // An error cannot travel through the event loop: it stops the preparation, and what
    // needs the whole report raises it.
    try {
        QElapsedTimer clock;
        clock.start();
        advance([&] { return clock.elapsed() >= SliceMs; });
    } catch (...) {
        fail(std::current_exception(), {});
        return;
    }
    if (state_ == State::Running)
        emit progressed();
}

void Preparation::finish()
{
    if (state_ == State::Running) {
        stopTimer();
        try {
            runUntil(false);
        } catch (...) {
            fail(std::current_exception(), {});
        }
    }
    if (state_ == State::Failed && error_)
        std::rethrow_exception(error_);
    if (state_ == State::Cancelled)
        throw ReportError(stopReason_);
}

void Preparation::complete()
{
    stopTimer();
    generator_->finishPageCounts();
    result_ = std::move(generator_->output());
    generator_.reset();
    state_ = State::Complete;
    emit ended();
}

void Preparation::fail(std::exception_ptr error, const QString& text)
{
    if (state_ != State::Running)
        return;
    stopTimer();
    if (generator_) {
        generator_->abandon();
        result_ = std::move(generator_->output());
        generator_.reset();
    }
    error_ = error;
    stopReason_ = error ? ErrorText(error) : text;
    state_ = error ? State::Failed : State::Cancelled;
    emit ended();
}

void Preparation::cancel()
{
    fail(nullptr, QStringLiteral("Pregatirea raportului a fost oprita inainte de sfarsit."));
}

void Preparation::setSuggestedFileName(const QString& name)
{
    (generator_ ? generator_->output() : result_).suggestedFileName = name;
}

void Preparation::refreshPageCount(int index)
{
    if (generator_ && index >= 0 && index < generator_->readyPages())
        generator_->showPageCount(index, generator_->readyPages());
}

void Preparation::stopTimer()
{
    if (timer_) {
        timer_->stop();
        timer_->deleteLater();
        timer_ = nullptr;
    }
    if (watchingInput_) {
        qApp->removeEventFilter(this);
        watchingInput_ = false;
    }
}

void Preparation::addViewer(QWidget* window)
{
    viewers_.emplace_back(window);
}

void Preparation::removeViewer(QWidget* window)
{
    std::erase_if(viewers_, [window](const QPointer<QWidget>& w) { return w.isNull() || w == window; });
    if (viewers_.empty() && state_ == State::Running)
        cancel();
}

bool Preparation::insideViewer(QObject* receiver) const
{
    auto* w = qobject_cast<QWidget*>(receiver);
    for (QWidget* top = w ? w->window() : nullptr; top; top = top->parentWidget() ? top->parentWidget()->window() : nullptr)
        for (const QPointer<QWidget>& v : viewers_)
            if (v == top)
                return true;
    return false;
}

bool Preparation::eventFilter(QObject* watched, QEvent* event)
{
    // The user turns to another window: the report is finished before the program acts,
    // so that nothing moves or changes the rows it walks.
    if (state_ == State::Running && IsUserAction(event->type()) && watched->isWidgetType() && !insideViewer(watched)) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            finish();
        } catch (...) {
            // Kept: the preview says why, and what needs the whole report raises it.
        }
        QApplication::restoreOverrideCursor();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace reports
