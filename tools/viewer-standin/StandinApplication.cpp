#include "StandinApplication.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>

std::unique_ptr<QCoreApplication> MakeStandinApplication(int& argc, char** argv) {
    bool headless = false;
    // The scan runs before any application object exists, so plain string matching is used here
    // rather than a parser.
    for (int i = 1; i < argc; ++i)
        headless = headless || qstrcmp(argv[i], "--headless") == 0 ||
                   qstrcmp(argv[i], "--help") == 0 || qstrcmp(argv[i], "-h") == 0;
    std::unique_ptr<QCoreApplication> app;
    if (headless)
        app = std::make_unique<QCoreApplication>(argc, argv);
    else
        app = std::make_unique<QApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvane-viewer-standin"));
    return app;
}

bool ParseStandinArguments(QCommandLineParser& parser, const QCoreApplication& app, int* exitCode) {
    const QCommandLineOption help = parser.addHelpOption();
    if (!parser.parse(app.arguments())) {
        std::fprintf(stderr, "orvane-viewer-standin: %s\n\n%s", qUtf8Printable(parser.errorText()),
                     qUtf8Printable(parser.helpText()));
        *exitCode = 2;
        return false;
    }
    if (parser.isSet(help)) {
        std::fputs(qUtf8Printable(parser.helpText()), stdout);
        *exitCode = 0;
        return false;
    }
    return true;
}
