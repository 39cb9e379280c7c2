// The least a Qt Core command-line program does: what starting sondrel-cli costs at the least.
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv) {
    const QCoreApplication app(argc, argv);
    std::puts(qPrintable(QCoreApplication::arguments().join(QLatin1Char(' '))));
    return 0;
}
