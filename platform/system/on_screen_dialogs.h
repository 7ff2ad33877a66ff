/*
 * Declares the on-screen DialogService that Dialogs() falls back to when no other service is
 * installed.
 */
#pragma once
// Real modal boxes: QMessageBox and QInputDialog with Romanian button texts.
#include "platform/system/dialogs.h"

namespace sys {

// Each call blocks until the user answers. The default arguments repeat the base class's, since a
// default is taken from the static type of the call.
class OnScreenDialogs : public DialogService {
public:
    void message(const QString& text, MessageKind kind = MessageKind::Information, const QString& title = {}) override;
    Answer askYesNo(const QString& text, const QString& title = {}) override;
    Answer askYesNoCancel(const QString& text, const QString& title = {}) override;
    Answer askOkCancel(const QString& text, const QString& title = {}) override;
    std::optional<QString> input(const QString& title, const QString& prompt, const QString& defaultText,
                                 bool password = false) override;
    void error(const QString& text) override;
};

} // namespace sys
