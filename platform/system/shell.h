#pragma once
// The desktop shell: opening a document with its handler and starting a program.
// Failures come back to the caller as text naming the file; nothing is shown here.
#include <QString>
#include <QStringList>
#include <vector>

namespace sys {

struct ShellResult {
    bool ok = true;
    QString message; // empty on success
    explicit operator bool() const { return ok; }
    static ShellResult Success() { return {}; }
    static ShellResult Failure(const QString& message) { return {false, message}; }
};

class ShellService {
public:
    virtual ~ShellService() = default;
    // Opens the file with the desktop's handler for its type.
    virtual ShellResult openDocument(const QString& path) = 0;
    // Starts the program detached, with no arguments, in the caller's current folder;
    // does not wait for it.
    virtual ShellResult startProgram(const QString& path) = 0;
};

// The desktop's shell.
class DesktopShell : public ShellService {
public:
    ShellResult openDocument(const QString& path) override;
    ShellResult startProgram(const QString& path) override;
};

// For tests: records every call and answers with the results queued (success by default).
class RecordingShell : public ShellService {
public:
    enum class Call { OpenDocument, StartProgram };
    struct Record {
        Call call;
        QString path;
    };
    ShellResult openDocument(const QString& path) override;
    ShellResult startProgram(const QString& path) override;
    void failNext(const QString& message) { failures_.push_back(message); }
    const std::vector<Record>& records() const { return records_; }
    QStringList paths() const;

private:
    ShellResult answer();
    std::vector<Record> records_;
    QStringList failures_;
};

ShellService& Shell();
void SetShell(ShellService* shell); // nullptr restores the desktop's shell

} // namespace sys
