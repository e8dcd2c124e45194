#include "platform/data/TextMatch.h"

#include <QChar>
#include <QList>
#include <array>
#include <cstring>

namespace platform {
namespace {

// Below this every character's folded form is kept in a table, made once; above it only letter
// case is folded, which covers the scripts with case and no composed accents.
constexpr char32_t kTableEnd = 0x3000;

struct FoldedChar {
    quint8 size;
    char bytes[7];
};

QString foldedSlowly(QStringView text) {
    QString plain;
    const QString decomposed = text.toString().normalized(QString::NormalizationForm_D);
    plain.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing) {
            plain += c;
        }
    }
    return plain.toCaseFolded();
}

const std::vector<FoldedChar>& foldTable() {
    static const std::vector<FoldedChar> table = [] {
        std::vector<FoldedChar> made(kTableEnd);
        for (char32_t c = 0; c < kTableEnd; ++c) {
            QByteArray utf8;
            if (c < 0xD800 || c > 0xDFFF) {
                const char32_t one[] = {c};
                utf8 = foldedSlowly(QString::fromUcs4(one, 1)).toUtf8();
            }
            FoldedChar& entry = made[c];
            entry.size = quint8(std::min<qsizetype>(utf8.size(), sizeof entry.bytes));
            std::memcpy(entry.bytes, utf8.constData(), entry.size);
        }
        return made;
    }();
    return table;
}

// Decodes one UTF-8 character at `at`; a malformed byte reads as itself.
char32_t nextChar(const char* text, qsizetype size, qsizetype& at) {
    const auto byte = [&](qsizetype i) { return quint8(text[i]); };
    const quint8 lead = byte(at);
    int length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (length == 1 || at + length > size) {
        ++at;
        return lead;
    }
    char32_t c = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            ++at;
            return lead;
        }
        c = (c << 6) | (byte(at + i) & 0x3F);
    }
    at += length;
    return c;
}

QByteArray utf8Of(char32_t c) {
    const char32_t one[] = {c};
    return QString::fromUcs4(one, 1).toUtf8();
}

// The folded form of UTF-8 text, written into `out` (cleared first). Written through a raw
// pointer: this runs once per cell on every keystroke.
void foldUtf8(QByteArrayView text, QByteArray& out) {
    const char* data = text.data();
    const qsizetype size = text.size();
    const std::vector<FoldedChar>& table = foldTable();
    // A character folds to at most its table entry's size, or 4 bytes above the table.
    constexpr qsizetype kGrowth = sizeof FoldedChar::bytes;
    out.resize(size * kGrowth);
    char* write = out.data();
    for (qsizetype at = 0; at < size;) {
        const quint8 lead = quint8(data[at]);
        if (lead < 0x80) {
            *write++ = char(lead >= 'A' && lead <= 'Z' ? lead + ('a' - 'A') : lead);
            ++at;
            continue;
        }
        const char32_t c = nextChar(data, size, at);
        if (c < kTableEnd) {
            std::memcpy(write, table[c].bytes, table[c].size);
            write += table[c].size;
        } else {
            const QByteArray folded = utf8Of(QChar::toCaseFolded(c));
            std::memcpy(write, folded.constData(), size_t(folded.size()));
            write += folded.size();
        }
    }
    out.resize(write - out.data());
}

bool isContinuation(char byte) {
    return (quint8(byte) & 0xC0) == 0x80;
}

// Whether `piece` ('_' any one character) stands at `at` of `text`; on success `at` moves past it.
bool pieceAt(QByteArrayView text, qsizetype& at, QByteArrayView piece) {
    qsizetype i = at;
    for (const char p : piece) {
        if (i >= text.size()) {
            return false;
        }
        if (p == '_') {
            ++i;
            while (i < text.size() && isContinuation(text[i])) {
                ++i;
            }
        } else if (text[i++] != p) {
            return false;
        }
    }
    at = i;
    return true;
}

}  // namespace

QString foldedText(QStringView text) {
    QByteArray folded;
    const QByteArray utf8 = text.toUtf8();
    foldUtf8(utf8, folded);
    return QString::fromUtf8(folded);
}

TextPattern::TextPattern(QStringView typed) {
    QByteArray folded;
    foldUtf8(typed.toUtf8(), folded);
    for (const QByteArray& piece : folded.split('%')) {
        if (!piece.isEmpty()) {
            m_segments.push_back(piece);
            m_anyOne = m_anyOne || piece.contains('_');
        }
    }
    // Only wildcards: "%" matches every cell; "_" still asks for a character.
    if (m_segments.empty() && !typed.isEmpty()) {
        m_segments.push_back(QByteArray());
    }
}

bool TextPattern::matches(QStringView text) const {
    return isEmpty() || matchesUtf8(text.toUtf8());
}

bool TextPattern::matchesUtf8(QByteArrayView text) const {
    if (isEmpty()) {
        return true;
    }
    static thread_local QByteArray folded;
    foldUtf8(text, folded);
    const QByteArrayView haystack(folded);
    qsizetype from = 0;
    for (const QByteArray& piece : m_segments) {
        if (!m_anyOne || !piece.contains('_')) {
            const qsizetype found = haystack.indexOf(piece, from);
            if (found < 0) {
                return false;
            }
            from = found + piece.size();
            continue;
        }
        // The leftmost place where the piece fits leaves the most room for the pieces after it.
        bool found = false;
        for (qsizetype at = from; at <= haystack.size() && !found; ++at) {
            if (at < haystack.size() && isContinuation(haystack[at])) {
                continue;
            }
            qsizetype end = at;
            if (pieceAt(haystack, end, piece)) {
                from = end;
                found = true;
            }
        }
        if (!found) {
            return false;
        }
    }
    return true;
}

}  // namespace platform
