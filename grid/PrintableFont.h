#pragma once

// Fonts for printed pages and PDF files whose text reads back as the characters drawn.
//
// A PDF keeps, for each glyph it draws, the character the glyph stands for; the framework finds it
// by asking the font which character maps to the glyph and takes the lowest one. The CJK fonts map
// an ideograph and its look-alikes (Kangxi radicals, compatibility and extension ideographs) to one
// glyph, so 工 read back as the radical ⼯; and substitutions of the font's layout rules (digits
// after Latin letters) draw glyphs that no character maps to, so "BV2.5" lost its digits. A
// printable font is the same face with a character map that reaches each glyph from one character
// only (the ideograph, not its look-alike) and without substitution rules: outlines, advances and
// kerning are the face's own, so the page looks and measures as the screen does. Characters left
// out of the map fall back to the screen font, which then prints them as themselves.

#include <QByteArray>
#include <QFont>
#include <QString>

class QRawFont;

// The font to print with in place of `screenFont`. The first call for a face builds and registers
// its printable face (a few hundred milliseconds for a CJK face); a face that cannot be rebuilt
// prints with the screen font.
QFont PrintableFont(const QFont& screenFont);

// The font file of `face` under the family name `family` with the character map and rules described
// above; empty when the face has no usable character map.
QByteArray PrintableFaceData(const QRawFont& face, const QString& family);
