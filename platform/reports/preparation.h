#pragma once
// A report's pages being prepared: the first before the click that asked for them
// returns, the rest in short steps between the user's actions (as a dataset reads a big
// list), so that the preview shows at once and its page count grows. Everything that needs
// the whole report (printing, export, saving, reading the pages) finishes it first, and so
// does any input the user gives to another window than the preview: nothing else of the
// program can act on the rows the report walks before it is done.
//
// Pages run in one thread: the engine measures texts with the toolkit's fonts and walks the
// program's own datasets, neither of which may be used off the window thread.
#include "platform/reports/prepared_report.h"

#include <QObject>
#include <QPointer>
#include <exception>
#include <memory>
#include <vector>

class QTimer;
class QWidget;

namespace reports {

// What makes the pages a step at a time (the report engine).
class PageGenerator {
public:
    virtual ~PageGenerator() = default;
    // One step (a row of a data band, a band, a page); false when every page is done.
    virtual bool step() = 0;
    // Whether the preparation may stop here for a while (between two rows of the
    // outermost data band), giving the program its datasets back.
    virtual bool canPause() const = 0;
    virtual void suspend() = 0;
    virtual bool resume() = 0; // false: the data changed meanwhile
    // Ends what a step left open (datasets being walked) when the preparation stops early.
    virtual void abandon() = 0;
    // Pages whose content is final (all but the page being filled), the total included.
    virtual int readyPages() const = 0;
    virtual PreparedReport& output() = 0;
    // Texts that print the page count: shown with the pages counted so far on `page`
    // while the rest is prepared, with the total once it is known.
    virtual void showPageCount(int page, int count) = 0;
    virtual void finishPageCounts() = 0;
};

class Preparation : public QObject {
    Q_OBJECT
public:
    explicit Preparation(std::unique_ptr<PageGenerator> generator);
    ~Preparation() override;
    Preparation(const Preparation&) = delete;
    Preparation& operator=(const Preparation&) = delete;

    // Prepares up to the end of the first page; raises what the engine raises (nothing is
    // left open then).
    void prepareFirstPage();
    // The rest then goes on between the user's actions when the program runs an event loop.
    void continueInBackground();
    // Prepares what is left now; raises the error that stopped it, now or before.
    void finish();
    // Stops where it is (the pages so far stay); the datasets get their rows back.
    void cancel();

    // The pages so far: pages()[i] for i < readyPages() are final, but for the page count
    // in "Pagina x din y" while not complete. The reference holds until the next signal.
    const PreparedReport& pages() const;
    int readyPages() const;
    bool isComplete() const { return state_ == State::Complete; }
    bool isRunning() const { return state_ == State::Running; }
    bool wasCancelled() const { return state_ == State::Cancelled; }
    // Why it stopped before the end: the error, or that the data changed; empty otherwise.
    const QString& stopReason() const { return stopReason_; }
    // The name the PDF export proposes (see PreparedReport::suggestedFileName).
    void setSuggestedFileName(const QString& name);
    // Shows the page count so far on page `index` (see PageGenerator::showPageCount).
    void refreshPageCount(int index);

    // Windows the user may act in while pages are prepared (a preview and the dialogs it
    // opens). When the last one goes before the report is complete, the preparation stops.
    void addViewer(QWidget* window);
    void removeViewer(QWidget* window);

    // Time of one step of work between two user actions.
    static constexpr int SliceMs = 20;

signals:
    void progressed(); // more pages ready
    void ended();      // complete, failed or stopped

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class State { Running, Complete, Failed, Cancelled };
    void slice();
    void runUntil(bool firstPageOnly);
    template <class Enough>
    void advance(Enough enough);
    void complete();
    void fail(std::exception_ptr error, const QString& text);
    void stopTimer();
    bool insideViewer(QObject* receiver) const;

    std::unique_ptr<PageGenerator> generator_;
    PreparedReport result_; // once the generator is gone
    State state_ = State::Running;
    bool suspended_ = false;
    std::exception_ptr error_;
    QString stopReason_;
    QTimer* timer_ = nullptr;
    std::vector<QPointer<QWidget>> viewers_;
    bool watchingInput_ = false;
};

} // namespace reports
