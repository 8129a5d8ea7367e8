// Rich text files (RTF) to and from a QTextDocument, for the help tips: the
// tips are written by word processors and by the help-tip window itself.
//
// Read: groups, control words and symbols; \'hh as Windows-1252 whatever the
// declared code page; \uN (negative N for code units above 32767) with its
// \ucN fallback characters skipped; the font and colour tables; paragraphs
// (\par, \pard, alignment \ql \qc \qr \qj), \line, \tab and the typographic
// symbols (\emdash, \bullet, \lquote, ...); bold, italic, underline, strike,
// \fs sizes, \f fonts, \cf colours and \plain. Skipped with everything in
// them: {\*...} groups, the style sheet, document info, pictures, objects,
// shapes, headers, footers and footnotes (\binN data included). A group that
// is never closed makes the file unreadable (MyException); text after the
// last closing brace is ignored.
//
// Written: one canonical form, so that writing, reading and writing again
// gives the same bytes. The font table holds the document's default font
// first, then the fonts of the text in order of first use; the colour table
// the text colours in order of first use after the automatic colour.
// Printable ASCII is written as is, other Windows-1252 characters as \'hh,
// everything else as \uN? (one fallback character, \uc1). Each paragraph
// ends with \par and CR LF; sizes are kept to the half point.
#pragma once

#include <QString>

#include <string>
#include <string_view>

class QTextDocument;

namespace marvik {

// True when the bytes begin with "{\rtf".
bool is_rtf(std::string_view bytes);

// Replaces the content of `doc` with the RTF in `rtf`.
void rtf_read(QTextDocument& doc, std::string_view rtf);

// The document as RTF.
std::string rtf_write(const QTextDocument& doc);

// A tip file's bytes into `doc`: RTF when they begin with "{\rtf", plain
// Windows-1252 text (CR LF, LF or CR line ends) otherwise.
void load_rich_text(QTextDocument& doc, std::string_view bytes);

// Windows-1252 to and from Unicode; `to_cp1252` gives -1 for a character
// the code page does not hold.
QChar from_cp1252(unsigned char byte);
int to_cp1252(QChar c);

}  // namespace marvik
