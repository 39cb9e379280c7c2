#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QString>

// The test runner sits in the build's bin folder beside the programs it starts. Found at run time
// rather than built in, so a build in another folder compiles the tests to the same objects.
namespace sondrel {

inline QString builtProgram(const QString &name) {
    return QCoreApplication::applicationDirPath() + u'/' + name;
}

inline QString buildFolder() {
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
}

} // namespace sondrel
