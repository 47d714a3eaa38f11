#pragma once

// Which code page a list's names were written in, judged from the names alone. A list packed
// on a Greek or Russian system reads as accented Latin letters in a Western code page: the
// guess reads the names in each likely code page and keeps the one in which they look like
// words of one script, with the letters that script commonly uses.

#include <QByteArray>
#include <QList>

class TChannels;

// The code pages a guess chooses from, in the order a tie is settled.
QList<int> GuessableCodePages();

struct TCodePageGuess {
    // The code page the names look written in; 0 when the current one reads well or the
    // names say too little (no or very few letters beyond ASCII).
    int CodePage = 0;
    // How well the names read, 0 to 1, in the current and in the suggested code page.
    double CurrentScore = 0;
    double SuggestedScore = 0;
};

// Suggests another code page when the names read badly in the current one and clearly better
// in another. Only names with bytes beyond ASCII count, at most a few thousand of them.
TCodePageGuess GuessNameCodePage(const QList<QByteArray>& names, int currentCodePage);

// The names, roots and categories of a list that carry bytes beyond ASCII, as stored.
QList<QByteArray> NamesBeyondAscii(const TChannels& channels, int limit = 3000);

// How well the names read in one code page, 0 to 1 (for tests and the code page window).
double NameReadingScore(const QList<QByteArray>& names, int codePage);
