/*
 * Saves and restores a top-level window's geometry through a Placement object that is a child of
 * the window and filters its events. The first Show reads the base64 geometry stored under the key
 * and value "Geometrie", and maximises the window when there is none. Each Hide after that writes
 * the geometry back.
 */
#include "platform/widgets/window_placement.h"

#include "platform/system/settings_store.h"

#include <QEvent>
#include <QWidget>

namespace widgets {
namespace {

const QString kValue = QStringLiteral("Geometrie");

class Placement : public QObject {
public:
    Placement(QWidget& window, QString key) : QObject(&window), window_(window), key_(std::move(key))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched != &window_)
            return false;
        // restored_ limits the restore to the first Show. It also keeps a Hide before that Show
        // from overwriting the saved geometry.
        if (e->type() == QEvent::Show && !restored_) {
            restored_ = true;
            restore();
        } else if (e->type() == QEvent::Hide && restored_) {
            save();
        }
        // The filter always returns false, so the window still receives every event.
        return false;
    }

private:
    void restore()
    {
        const std::optional<QString> saved = sys::Settings().readString(key_, kValue);
        // A missing entry, or data restoreGeometry rejects, leaves the window maximised.
        if (saved && window_.restoreGeometry(QByteArray::fromBase64(saved->toLatin1())))
            return;
        window_.setWindowState(window_.windowState() | Qt::WindowMaximized);
    }
    void save()
    {
        try {
            sys::Settings().writeString(key_, kValue, QString::fromLatin1(window_.saveGeometry().toBase64()));
        } catch (const std::exception&) {
            // A settings file that cannot be written costs only the placement.
        }
    }

    QWidget& window_;
    QString key_;
    bool restored_ = false;
};

} // namespace

void KeepWindowPlacement(QWidget& window, const QString& key)
{
    // The Placement is parented to the window, which owns and deletes it.
    new Placement(window, key);
}

} // namespace widgets
