#pragma once
// For tests only (header-only): one page of a database file damaged as a failing disk or
// a copy cut short leaves it, its bytes overwritten with garbage. Page 1 holds the list of
// tables, which a connection reads as it opens; a later page holds a table's rows.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace sys {

// False when the file has no such page.
inline bool DamagePage(const QString& path, int page)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    const QByteArray header = f.read(100);
    if (header.size() < 100)
        return false;
    int pageSize = (static_cast<unsigned char>(header[16]) << 8) | static_cast<unsigned char>(header[17]);
    if (pageSize == 1)
        pageSize = 65536;
    if (page < 2 || f.size() < qint64(page) * pageSize)
        return false;
    f.seek(qint64(page - 1) * pageSize);
    return f.write(QByteArray(pageSize, char(0x5A))) == pageSize;
}

// The pages of the file.
inline int PageCount(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray header = f.read(100);
    if (header.size() < 100)
        return 0;
    int pageSize = (static_cast<unsigned char>(header[16]) << 8) | static_cast<unsigned char>(header[17]);
    if (pageSize == 1)
        pageSize = 65536;
    return int(f.size() / pageSize);
}

} // namespace sys
