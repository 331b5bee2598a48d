/*
 * Loose, in-order character matching of item names, run over a whole library to give positions in
 * its item list.
 */
#include "library/LibrarySearch.h"

bool MatchWildcard(const QString& pattern, const QString& text) {
    int hits = 0;
    bool missed = false;
    qsizetype p = 0;
    for (const QChar c : pattern) {
        if (c == u'*' || c == u'?' || c == u' ') continue;
        const qsizetype q = text.indexOf(c, p);
        if (q >= 0) {
            ++hits;
            // Staying on the found position lets a doubled pattern character match a single one in
            // the text. A miss leaves p unchanged.
            p = q;
        } else {
            missed = true;
        }
    }
    return !missed || hits >= 4;
}

QList<int> SearchLibrary(const QList<LibraryItem>& items, const QString& searchText) {
    const QString pattern = searchText.trimmed();
    QList<int> hits;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (MatchWildcard(pattern, items[i].name)) hits.append(int(i));
    }
    return hits;
}
