/*
 * Checks the RTF reader and writer against QTextDocument, in both directions and on input that
 * must be turned away. The tests build a document with a cursor or start from literal RTF, pass it
 * through rtf_write and rtf_read, and compare bytes, paragraph texts and the formats of single
 * characters. Formats are looked up by text: find gives the offset of a word, format_at the format
 * there. load_rich_text also takes plain text, where rtf_read throws.
 */
#include "foundation/gui/rtf_text.h"

#include "foundation/records.h"

#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace marvik {
namespace {

// The paragraphs' texts in UTF-8.
std::vector<std::string> paragraphs(const QTextDocument& doc)
{
    std::vector<std::string> p;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) p.push_back(b.text().toStdString());
    return p;
}

// The format of the character at `pos` of the whole text.
QTextCharFormat format_at(QTextDocument& doc, int pos)
{
    QTextCursor c(&doc);
    // A cursor's charFormat is that of the character before it, so the cursor stands one past
    // `pos`; at `pos` itself a word's first letter would report the text in front of it.
    c.setPosition(pos + 1);
    return c.charFormat();
}

// toPlainText gives one newline for a paragraph break, which also takes one position in the
// document, so the index serves as a cursor position.
int find(const QTextDocument& doc, const QString& s) { return doc.toPlainText().indexOf(s); }

TEST(RtfText, WriteReadWriteGivesTheSameBytesAndKeepsTextAndFormats)
{
    QTextDocument doc;
    QFont def("DejaVu Sans");
    def.setPointSizeF(10);
    doc.setDefaultFont(def);
    QTextCursor c(&doc);
    // Each format starts empty and holds one change, so a run that comes back with its neighbour's
    // property shows that the property was not ended.
    auto fmt = [](auto change) {
        QTextCharFormat f;
        change(f);
        return f;
    };
    c.insertText("Plain, ");
    c.insertText("bold", fmt([](QTextCharFormat& f) { f.setFontWeight(QFont::Bold); }));
    c.insertText(" italic", fmt([](QTextCharFormat& f) { f.setFontItalic(true); }));
    c.insertText(" under", fmt([](QTextCharFormat& f) { f.setFontUnderline(true); }));
    c.insertText(" struck", fmt([](QTextCharFormat& f) { f.setFontStrikeOut(true); }));
    c.insertText(" red", fmt([](QTextCharFormat& f) { f.setForeground(QColor(255, 0, 0)); }));
    // RTF counts sizes in half points: 15.5 is 31 of them and must come back unrounded.
    c.insertText(" big", fmt([](QTextCharFormat& f) { f.setFontPointSize(15.5); }));
    c.insertText(" mono", fmt([](QTextCharFormat& f) { f.setFontFamilies({"DejaVu Sans Mono"}); }));
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    c.insertBlock(centred);
    c.insertText(QString::fromUtf8("caf\u00e9 \u2248 \u20ac {a\\b}\tTab") + QChar::LineSeparator + "next line");
    c.insertBlock(QTextBlockFormat());  // an empty paragraph
    c.insertBlock(QTextBlockFormat());
    c.insertText(QString::fromUtf8("\U0001F30A wave"),
                 fmt([](QTextCharFormat& f) { f.setForeground(QColor(0, 0, 255)); }));

    const std::string first = rtf_write(doc);
    QTextDocument back;
    rtf_read(back, first);
    EXPECT_EQ(rtf_write(back), first);

    EXPECT_EQ(paragraphs(back), paragraphs(doc));
    EXPECT_EQ(back.defaultFont().family(), "DejaVu Sans");
    EXPECT_EQ(format_at(back, find(back, "bold")).fontWeight(), QFont::Bold);
    EXPECT_EQ(format_at(back, find(back, "Plain")).fontWeight(), QFont::Normal);
    EXPECT_TRUE(format_at(back, find(back, "italic")).fontItalic());
    EXPECT_TRUE(format_at(back, find(back, "under")).fontUnderline());
    EXPECT_TRUE(format_at(back, find(back, "struck")).fontStrikeOut());
    EXPECT_EQ(format_at(back, find(back, "red")).foreground().color(), QColor(255, 0, 0));
    // The red run stands just before this one; no brush at all is expected here, not a black one.
    EXPECT_FALSE(format_at(back, find(back, "big")).hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_DOUBLE_EQ(format_at(back, find(back, "big")).fontPointSize(), 15.5);
    // The source text set no size of its own; the 10 comes from the default font and is on the
    // characters after reading.
    EXPECT_DOUBLE_EQ(format_at(back, find(back, "Plain")).fontPointSize(), 10);
    EXPECT_EQ(format_at(back, find(back, "mono")).fontFamilies().toStringList(), QStringList{"DejaVu Sans Mono"});
    EXPECT_EQ(back.findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // The empty paragraph follows the centred one and must not take over its alignment.
    EXPECT_EQ(back.findBlockByNumber(2).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);

    // The characters outside ASCII: é and € in the code page, ≈ and the
    // wave (two UTF-16 units) as \u with a fallback.
    EXPECT_NE(first.find("caf\\'e9 \\u8776? \\'80 \\{a\\\\b\\}\\tab Tab\\line next line\\par\r\n"), std::string::npos)
        << first;
    EXPECT_NE(first.find("\\u-10180?\\u-8438? wave"), std::string::npos) << first;
}

TEST(RtfText, WritesOneCanonicalForm)
{
    QTextDocument doc;
    QFont def("Arial");
    def.setPointSize(12);
    doc.setDefaultFont(def);
    QTextCursor c(&doc);
    c.insertText("Hi ");
    QTextCharFormat b;
    b.setFontWeight(QFont::Bold);
    c.insertText("there", b);
    // No \fs is expected, as 12 points is RTF's own default size. The blank after \b only ends the
    // control word; the one after "Hi" is text.
    EXPECT_EQ(rtf_write(doc), "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fnil Arial;}}\r\n"
                              "{\\colortbl ;}\r\n"
                              "Hi \\b there\\par\r\n"
                              "}\r\n");
    QTextDocument empty;
    empty.setDefaultFont(def);
    EXPECT_EQ(rtf_write(empty), "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fnil Arial;}}\r\n"
                                "{\\colortbl ;}\r\n"
                                "\\par\r\n"
                                "}\r\n");
    QTextDocument back;
    rtf_read(back, rtf_write(empty));
    // The \par ends the only paragraph and must not open a second one.
    EXPECT_TRUE(back.isEmpty());
}

// What word processors write around the text: a generator group, a style
// sheet, document info, a picture with binary data, \'hh and \u with its
// fallback, fonts and colours from the tables.
TEST(RtfText, ReadsAWordProcessorFileLeavingOutWhatATipDoesNotShow)
{
    const std::string rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1033"
        "{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}{\\f1\\froman\\fprq2 Times New Roman{\\*\\falt Times};}}\r\n"
        "{\\colortbl ;\\red0\\green128\\blue0;}\r\n"
        "{\\stylesheet{\\s0 Normal;}}{\\info{\\author someone}}\r\n"
        "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
        "\\pard\\sa200\\sl276\\slmult1\\f0\\fs22\\lang9 Caf\\'e9 \\u8776? 1\\par\r\n"
        "{\\pict\\wmetafile8\\picw100 \\bin4 }}}} 0102}\r\n"
        "\\qc\\f1\\fs28\\cf1\\b Green\\b0  \\i{\\i0 up}right\\i0\\par\r\n"
        "\\pard\\uc2\\u8776\\'3f\\'3fx\\uc1 \\~\\emdash\\tab end\\line more\r\n"
        "}\r\n\0";
    QTextDocument doc;
    rtf_read(doc, rtf);
    EXPECT_EQ(paragraphs(doc),
              (std::vector<std::string>{"Caf\u00e9 \u2248 1", "Green upright", "\u2248x\u00a0\u2014\tend\u2028more"}));
    EXPECT_EQ(doc.defaultFont().family(), "Calibri");
    QTextCharFormat green = format_at(doc, find(doc, "Green"));
    EXPECT_EQ(green.foreground().color(), QColor(0, 128, 0));
    // The alternative name nested in the font table entry must not run into the font's name.
    EXPECT_EQ(green.fontFamilies().toStringList(), QStringList{"Times New Roman"});
    EXPECT_DOUBLE_EQ(green.fontPointSize(), 14);
    EXPECT_EQ(green.fontWeight(), QFont::Bold);
    EXPECT_FALSE(format_at(doc, find(doc, "up")).fontItalic());
    // The \i0 inside the braces ends with its group, so italic is on again for "right".
    EXPECT_TRUE(format_at(doc, find(doc, "right")).fontItalic());
    EXPECT_DOUBLE_EQ(format_at(doc, 0).fontPointSize(), 11);
    EXPECT_EQ(doc.findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(doc.findBlockByNumber(2).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);

    // And what is read writes back stably.
    const std::string once = rtf_write(doc);
    QTextDocument again;
    rtf_read(again, once);
    EXPECT_EQ(rtf_write(again), once);
}

TEST(RtfText, AFileThatIsNotRtfLoadsAsPlainText)
{
    QTextDocument doc;
    // Both line endings split paragraphs, the last one adds no empty paragraph, and byte 80 is
    // read as code page 1252.
    load_rich_text(doc, "First line\r\nSecond \x80 line\nthird {\\b not rtf}\r\n");
    EXPECT_EQ(paragraphs(doc), (std::vector<std::string>{"First line", "Second \u20ac line", "third {\\b not rtf}"}));
    // RTF is recognised only at the very first byte; after a blank the markup stays as text.
    load_rich_text(doc, " {\\rtf1 leading blank}");
    EXPECT_EQ(doc.toPlainText(), " {\\rtf1 leading blank}");
    load_rich_text(doc, "{\\rtf1 {\\b rich}\\par}");
    EXPECT_EQ(doc.toPlainText(), "rich");
    load_rich_text(doc, "");
    EXPECT_TRUE(doc.isEmpty());
}

TEST(RtfText, RefusesRtfThatEndsInsideAGroup)
{
    // The outer group left open, the same after a closed inner one, and a \bin9 with only 8 bytes
    // left to take.
    for (const char* broken : {"{\\rtf1 text", "{\\rtf1 {\\b text}", "{\\rtf1 {\\pict \\bin9 }}}\\par}"}) {
        QTextDocument doc;
        EXPECT_THROW(rtf_read(doc, broken), MyException) << broken;
    }
    QTextDocument doc;
    EXPECT_THROW(rtf_read(doc, "plain"), MyException);
}

// Byte 81 has no character in the code page and maps to the control of the same number, so it
// survives both ways. A character outside the page gives -1, which no byte can be.
TEST(RtfText, CodePage1252BothWays)
{
    struct Case {
        unsigned char byte;
        char16_t unicode;
    } cases[] = {{'A', u'A'},    {0x80, 0x20AC}, {0x81, 0x0081}, {0x92, 0x2019},
                 {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF}};
    for (const Case& c : cases) {
        EXPECT_EQ(from_cp1252(c.byte).unicode(), c.unicode) << int(c.byte);
        EXPECT_EQ(to_cp1252(QChar(c.unicode)), c.byte) << int(c.byte);
    }
    EXPECT_EQ(to_cp1252(QChar(0x2248)), -1);
}

}  // namespace
}  // namespace marvik
