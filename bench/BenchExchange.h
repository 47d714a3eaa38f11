#pragma once

// The figures of the commands that bring lists in from other programs and write them out:
// each import of 10,000 entries into the list of n channels, and each export of the whole
// list beside the time it takes to write a file of the same size.

#include <QString>

#include <functional>

class TfrmMain;

struct TExchangeBenchHost {
    TfrmMain& Main;
    QString Folder;
    std::function<void(const char* name, int channels, double ms)> Report;
    // Median of the runs of body, each after an untimed setup.
    std::function<double(const std::function<void()>& setup, const std::function<void()>& body)>
        Measure;
    // Triggers the window's command when it is enabled, and says so when it is not.
    std::function<void(const char* action)> Fire;
    std::function<void(const QString& path)> Open;
    std::function<void(const QString& text)> Note;
    std::function<bool(const char* name)> Wanted;
    // One run of body after an untimed setup, for figures whose runs alternate with another's.
    std::function<double(const std::function<void()>& setup, const std::function<void()>& body)>
        MeasureOnce;
    int Runs = 5;
};

void BenchExchange(TExchangeBenchHost& host, int n, const QString& listPath);
