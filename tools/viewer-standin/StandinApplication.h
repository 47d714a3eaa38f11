#pragma once

#include <QCoreApplication>
#include <memory>

class QCommandLineParser;

// The stand-in's application object: with --headless (or when asked for help) a core
// application, which needs no display at all; otherwise one that can show the stand-in's window.
std::unique_ptr<QCoreApplication> MakeStandinApplication(int& argc, char** argv);

// Parses the command line with the parser's options and a help option. False when the stand-in
// is to end at once with *exitCode: after printing its usage, asked for with --help (0), or
// after naming a wrong option and printing the usage (2). Printed rather than left to the
// parser, which on Windows would show a GUI program's usage in a message box.
bool ParseStandinArguments(QCommandLineParser& parser, const QCoreApplication& app, int* exitCode);
