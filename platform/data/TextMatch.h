#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <vector>

namespace platform {

// Lower case without accents, the form in which the filter compares texts: "JOÃO" → "joao".
QString foldedText(QStringView text);

// What a user types to filter a column, matched against a cell's shown text: the cell matches
// when it contains the typed text, ignoring letter case and accents; "%" stands for any run of
// characters and "_" for any one, every other character (quotes included) for itself.
// Matching works on UTF-8 directly, so that a column held as UTF-8 is scanned without making a
// string per cell; it is safe to use from several threads at once.
class TextPattern {
public:
    explicit TextPattern(QStringView typed = {});

    bool isEmpty() const { return m_segments.empty(); }
    bool matches(QStringView text) const;
    bool matchesUtf8(QByteArrayView text) const;

private:
    // Folded UTF-8 pieces that must appear in this order; '_' within a piece is any one character.
    std::vector<QByteArray> m_segments;
    bool m_anyOne = false;  // some piece holds '_'
};

}  // namespace platform
