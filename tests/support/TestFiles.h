#pragma once
// The settings and files of a test: the programs' settings removed, a file written or read
// whole.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace testsupport {

// Removes every setting of the programs (the test process has its own settings folder).
inline void ClearSettings() {
    const QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    ASSERT_TRUE(base.startsWith(QDir::tempPath())) << "settings outside a test folder";
    QDir(base + QStringLiteral("/Tarq")).removeRecursively();
}

inline void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The file's bytes; none when it cannot be read.
inline QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace testsupport
