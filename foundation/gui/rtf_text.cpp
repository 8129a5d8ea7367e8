/*
 * Converts between rich text (RTF) bytes and a QTextDocument, keeping font, size, bold, italic,
 * underline, strike-out, colour and alignment. Reading has two stages: Reader turns the bytes into
 * paragraphs of runs plus font and colour tables, then rtf_read looks up the table numbers and
 * fills the document, so broken input throws before the document is touched. Writer works the
 * other way round, making the body first because that is how it learns which fonts and colours the
 * tables ahead of it must list. load_rich_text also accepts plain text, and both directions share
 * one Windows-1252 table.
 */
#include "foundation/gui/rtf_text.h"

#include "foundation/records.h"
#include "foundation/numtext.h"
#include "foundation/textio.h"

#include <QColor>
#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace marvik {

namespace {

// Windows-1252 bytes 0x80..0x9F; the five it leaves undefined keep their
// own code so that they survive a round trip.
constexpr char16_t cp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                     0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

// Outside 0x80..0x9F a Windows-1252 byte has the same number as its Unicode character. Inside, the
// table decides: 0x80 becomes 0x20AC, the euro sign.
QChar from_cp1252(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0) return QChar(cp1252High[byte - 0x80]);
    return QChar(static_cast<char16_t>(byte));
}

int to_cp1252(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    for (int i = 0; i < 32; ++i)
        if (cp1252High[i] == u) return 0x80 + i;
    return -1;
}

// substr() stops at the end of the data, so input shorter than five bytes, or empty, is just not
// rich text.
bool is_rtf(std::string_view bytes) { return bytes.substr(0, 5) == "{\\rtf"; }

namespace {

// ------------------------------------------------------------ reading

struct CharProps {
    int font = -1;  // font number; -1: the default font
    // Counted as in the \fs word: 24 half points are 12 points.
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int colour = 0;  // colour table index; 0: automatic
    // character() compares with this to decide whether a character joins the last run or starts a
    // new one.
    bool operator==(const CharProps&) const = default;
};

// Where characters go at the moment: into the text, or into the entry of a table being read.
enum class Dest { Body, FontTable, ColourTable };

// What an opening brace saves and the closing one brings back, so formatting set inside a group
// ends with it.
struct GroupState {
    CharProps chars;
    Qt::Alignment align = Qt::AlignLeft;
    int uc = 1;
    Dest dest = Dest::Body;
};

struct Run {
    QString text;
    CharProps props;
};

struct Para {
    Qt::Alignment align = Qt::AlignLeft;
    std::vector<Run> runs;
    // The formatting in force at the paragraph's end. It becomes the block's own character format,
    // so an empty paragraph keeps its font and size.
    CharProps endProps;
};

// Destinations whose whole group is left out.
const std::set<std::string_view>& skipped_destinations()
{
    // The views point at string literals, which live as long as the program.
    static const std::set<std::string_view> s{"stylesheet",
                                              "info",
                                              "pict",
                                              "object",
                                              "shp",
                                              "shppict",
                                              "nonshppict",
                                              "header",
                                              "headerl",
                                              "headerr",
                                              "headerf",
                                              "footer",
                                              "footerl",
                                              "footerr",
                                              "footerf",
                                              "footnote",
                                              "annotation",
                                              "themedata",
                                              "colorschememapping",
                                              "datastore",
                                              "latentstyles",
                                              "listtable",
                                              "listoverridetable",
                                              "revtbl",
                                              "rsidtbl",
                                              "generator",
                                              "filetbl",
                                              "pgdsctbl",
                                              "xmlnstbl",
                                              "fldinst",
                                              "bkmkstart",
                                              "bkmkend",
                                              "xe",
                                              "tc"};
    return s;
}

// A single pass over the bytes, with st_ as the state of the current group and stack_ holding
// those around it. Call parse() once; the public members are its result. The bytes are only
// viewed, so they must outlive the reader.
class Reader {
public:
    explicit Reader(std::string_view s) : s_(s) {}

    void parse()
    {
        bool closed = false;
        // Reading stops at the brace that closes the outermost group; what follows it is ignored.
        while (pos_ < s_.size() && !closed) {
            const char c = s_[pos_];
            if (c == '{') {
                ++pos_;
                // st_ itself stays as it is, so the new group starts with the formatting and
                // destination of the one around it.
                stack_.push_back(st_);
                // Stays true until the next token has been handled, because \* has its meaning
                // only at the start of a group. The `continue` passes by the line below that
                // clears it.
                groupStart_ = true;
                // Fallback characters still to be skipped are not looked for across a brace.
                pendingSkip_ = 0;
                continue;
            }
            if (c == '}') {
                ++pos_;
                pop();
                closed = stack_.empty();
            } else if (c == '\\') {
                control();
            } else if (c == '\r' || c == '\n') {
                ++pos_;
                continue;  // line ends in RTF are only there for the reader's eye
            } else {
                ++pos_;
                character(from_cp1252(static_cast<unsigned char>(c)));
            }
            groupStart_ = false;
        }
        if (!closed) throw MyException("The rich text ends inside an open group");
        // Text after the last \par is a paragraph too. With no text there, none is added, so a
        // file that ends in \par, as Writer's do, does not gain an empty paragraph on each load.
        if (!cur_.runs.empty()) paras.push_back(cur_);
        // There is at least one paragraph, even for a file without text.
        if (paras.empty()) paras.push_back(Para{});
    }

    std::vector<Para> paras;
    std::map<int, QString> fonts;
    std::vector<std::optional<QColor>> colours;
    int deff = 0;

private:
    void pop()
    {
        if (stack_.empty()) return;
        st_ = stack_.back();
        stack_.pop_back();
        pendingSkip_ = 0;
    }

    // A control word with its optional numeric parameter; the one blank that
    // may end it belongs to it.
    void read_word(std::string& word, bool& hasParam, long& param)
    {
        // For "\fs24 Hi" the word is "fs", the parameter 24, and reading goes on at the H. Called
        // with pos_ on the first letter, after the backslash.
        std::size_t start = pos_;
        while (pos_ < s_.size() && std::isalpha(static_cast<unsigned char>(s_[pos_]))) ++pos_;
        word.assign(s_.substr(start, pos_ - start));
        hasParam = false;
        param = 0;
        bool negative = false;
        // A minus sign belongs to the word only when a digit follows; otherwise it is text.
        if (pos_ < s_.size() && s_[pos_] == '-' && pos_ + 1 < s_.size() &&
            std::isdigit(static_cast<unsigned char>(s_[pos_ + 1]))) {
            negative = true;
            ++pos_;
        }
        while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) {
            hasParam = true;
            // Further digits are passed over but no longer counted, so the value stays below
            // 1000000000 and cannot overflow a 32-bit long.
            if (param < 100000000) param = param * 10 + (s_[pos_] - '0');
            ++pos_;
        }
        if (negative) param = -param;
        if (pos_ < s_.size() && s_[pos_] == ' ') ++pos_;
    }

    void skip_binary(long count)
    {
        // Binary data may hold braces and backslashes, so it is jumped by its count and not looked
        // at. The jump stops at the end of the input.
        pos_ = count > 0 ? std::min(s_.size(), pos_ + static_cast<std::size_t>(count)) : pos_;
    }

    // Leaves out the rest of the group just opened, binary data included.
    void skip_group()
    {
        // The group being skipped was already pushed by parse(). Inner groups are only counted
        // here, not pushed, so a single pop() at the matching brace restores the state.
        int depth = 1;
        while (pos_ < s_.size()) {
            const char c = s_[pos_];
            if (c == '\\') {
                ++pos_;
                if (pos_ < s_.size() && std::isalpha(static_cast<unsigned char>(s_[pos_]))) {
                    std::string word;
                    bool hasParam;
                    long param;
                    read_word(word, hasParam, param);
                    if (word == "bin") skip_binary(param);
                } else {
                    // Passes over the escaped character, so that \{ and \} do not count as braces.
                    ++pos_;
                }
            } else {
                ++pos_;
                if (c == '{') ++depth;
                if (c == '}' && --depth == 0) {
                    pop();
                    return;
                }
            }
        }
        // The end came first: parse() finds the group still open.
    }

    void control()
    {
        ++pos_;
        if (pos_ >= s_.size()) return;
        const char c = s_[pos_];
        if (std::isalpha(static_cast<unsigned char>(c))) {
            std::string word;
            bool hasParam;
            long param;
            read_word(word, hasParam, param);
            // The local string hides the method of the same name, hence `this->`.
            this->word(word, hasParam, param);
            return;
        }
        ++pos_;
        switch (c) {
        // Up to two hex digits give a Windows-1252 byte: in \'E9 the E becomes e through | 0x20
        // and counts 14, so the value is 14 * 16 + 9 = 233, an e with an acute accent.
        case '\'': {
            int v = 0;
            for (int i = 0; i < 2 && pos_ < s_.size() && std::isxdigit(static_cast<unsigned char>(s_[pos_]));
                 ++i, ++pos_)
                v = v * 16 + (std::isdigit(static_cast<unsigned char>(s_[pos_])) ? s_[pos_] - '0'
                                                                                 : (s_[pos_] | 0x20) - 'a' + 10);
            character(from_cp1252(static_cast<unsigned char>(v)));
            break;
        }
        case '\\':
        case '{':
        case '}': character(QChar(static_cast<char16_t>(c))); break;
        case '~': character(QChar(0x00A0)); break;
        case '_': character(QChar(0x2011)); break;
        // A backslash before a line end means \par. Of a CR LF pair the CR is used up here and
        // parse() ignores the LF, so it makes one paragraph end, not two.
        case '\r':
        case '\n': word("par", false, 0); break;
        case '*':
            // \* marks a destination that a reader may ignore if it does not know it. Here such
            // groups are left out whatever their name.
            if (groupStart_) skip_group();
            break;
        default: break;  // \- optional hyphen, \| and \: formula marks
        }
    }

    // Plain bytes, escapes and character words such as \emdash all end here, so fallback skipping
    // and the current destination apply to them alike.
    void character(QChar ch)
    {
        if (pendingSkip_ > 0) {
            --pendingSkip_;
            return;
        }
        switch (st_.dest) {
        case Dest::FontTable:
            // A semicolon ends a font's name, which is stored under the number of the last \f
            // word. -1 means no \f has come yet, and the name is dropped.
            if (ch == u';') {
                if (fontNum_ >= 0) fonts[fontNum_] = fontName_.trimmed();
                fontName_.clear();
            } else {
                fontName_ += ch;
            }
            return;
        case Dest::ColourTable:
            // A semicolon ends a colour entry; one without any colour word is stored as empty,
            // meaning automatic. For "\colortbl ;\red255\green0\blue0;" entry 0 is empty and entry
            // 1 is red, so \cf1 gives red text.
            if (ch == u';') {
                colours.push_back(colourSeen_ ? std::optional<QColor>(QColor(red_, green_, blue_)) : std::nullopt);
                red_ = green_ = blue_ = 0;
                colourSeen_ = false;
            }
            return;
        case Dest::Body: break;
        }
        // Control characters other than the tab are not text.
        if (ch.unicode() < 0x20 && ch != u'\t') return;
        cur_.align = st_.align;
        if (cur_.runs.empty() || !(cur_.runs.back().props == st_.chars)) cur_.runs.push_back(Run{{}, st_.chars});
        cur_.runs.back().text += ch;
    }

    // Alignment and formatting stay in st_, so the next paragraph carries on with them until a
    // word changes them. An empty paragraph is kept.
    void end_paragraph()
    {
        cur_.align = st_.align;
        cur_.endProps = st_.chars;
        paras.push_back(std::move(cur_));
        // After the move the old value is unspecified, so a fresh paragraph replaces it.
        cur_ = Para{};
    }

    // Carries out one control word; a word not known here is ignored and the text after it is
    // kept. Tables are flattened: \cell becomes a tab and \row a paragraph end. \plain resets the
    // character formatting, \pard only the alignment, and \fs without a positive number means 24
    // half points.
    void word(const std::string& w, bool hasParam, long param)
    {
        // Tested before the fallback count, because the raw bytes must be jumped even while
        // fallback characters are being skipped.
        if (w == "bin") {
            skip_binary(param);
            return;
        }
        if (pendingSkip_ > 0) {  // a control word stands for one fallback character
            --pendingSkip_;
            return;
        }
        if (skipped_destinations().count(w)) {
            skip_group();
            return;
        }
        CharProps& ch = st_.chars;
        // A switch word without a number turns on: \b and \b1 start bold, \b0 ends it.
        const bool on = !hasParam || param != 0;
        if (w == "fonttbl") st_.dest = Dest::FontTable;
        else if (w == "colortbl")
            st_.dest = Dest::ColourTable;
        else if (w == "deff")
            deff = static_cast<int>(param);
        else if (w == "uc")
            st_.uc = hasParam ? std::max(0L, param) : 1;
        else if (w == "u") {
            character(QChar(static_cast<char16_t>(param < 0 ? param + 65536 : param)));
            // Set after the call above, or character() would skip the character itself instead of
            // its fallback.
            pendingSkip_ = st_.uc;
        } else if (st_.dest == Dest::FontTable) {
            // Other words in the font table, such as \fnil, are ignored and do not touch the
            // text's formatting.
            if (w == "f") {
                fontNum_ = static_cast<int>(param);
                fontName_.clear();
            }
        } else if (st_.dest == Dest::ColourTable) {
            // QColor takes components of 0 to 255 only.
            int v = static_cast<int>(std::clamp(param, 0L, 255L));
            if (w == "red") red_ = v, colourSeen_ = true;
            else if (w == "green")
                green_ = v, colourSeen_ = true;
            else if (w == "blue")
                blue_ = v, colourSeen_ = true;
        } else if (w == "par" || w == "row")
            end_paragraph();
        else if (w == "line")
            character(QChar::LineSeparator);
        else if (w == "tab" || w == "cell")
            character(u'\t');
        else if (w == "emdash")
            character(QChar(0x2014));
        else if (w == "endash")
            character(QChar(0x2013));
        else if (w == "bullet")
            character(QChar(0x2022));
        else if (w == "lquote")
            character(QChar(0x2018));
        else if (w == "rquote")
            character(QChar(0x2019));
        else if (w == "ldblquote")
            character(QChar(0x201C));
        else if (w == "rdblquote")
            character(QChar(0x201D));
        else if (w == "plain")
            ch = CharProps{};
        else if (w == "pard")
            st_.align = Qt::AlignLeft;
        else if (w == "ql")
            st_.align = Qt::AlignLeft;
        else if (w == "qc")
            st_.align = Qt::AlignHCenter;
        else if (w == "qr")
            st_.align = Qt::AlignRight;
        else if (w == "qj")
            st_.align = Qt::AlignJustify;
        else if (w == "b")
            ch.bold = on;
        else if (w == "i")
            ch.italic = on;
        else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "uldash" || w == "ulth" || w == "ulwave")
            ch.underline = on;
        else if (w == "ulnone")
            ch.underline = false;
        else if (w == "strike" || w == "striked")
            ch.strike = on;
        else if (w == "fs")
            ch.halfPoints = hasParam && param > 0 ? static_cast<int>(std::min(param, 3276L)) : 24;
        else if (w == "f")
            ch.font = static_cast<int>(param);
        else if (w == "cf")
            ch.colour = static_cast<int>(std::max(0L, param));
    }

    std::string_view s_;
    std::size_t pos_ = 0;
    std::vector<GroupState> stack_;
    GroupState st_;
    bool groupStart_ = false;
    int pendingSkip_ = 0;
    Para cur_;
    int fontNum_ = -1;
    QString fontName_;
    // The colour entry being read; character() stores and clears it at the semicolon.
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colourSeen_ = false;
};

QTextCharFormat char_format(const CharProps& p, const Reader& r)
{
    QTextCharFormat f;
    // A number missing from the font table falls back to the \deff font. If that is missing or has
    // no name, no family is set and the document's default font applies.
    auto font = r.fonts.find(p.font >= 0 ? p.font : r.deff);
    if (font == r.fonts.end() && p.font >= 0) font = r.fonts.find(r.deff);
    if (font != r.fonts.end() && !font->second.isEmpty()) f.setFontFamilies(QStringList{font->second});
    f.setFontPointSize(p.halfPoints / 2.0);
    f.setFontWeight(p.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(p.italic);
    f.setFontUnderline(p.underline);
    f.setFontStrikeOut(p.strike);
    // Index 0, an index beyond the table and an empty entry all leave the colour unset, so the
    // text takes the default one.
    if (p.colour > 0 && p.colour < static_cast<int>(r.colours.size()) && r.colours[p.colour])
        f.setForeground(*r.colours[p.colour]);
    return f;
}

// ------------------------------------------------------------ writing

struct WriteProps {
    // These defaults are what a reader assumes before any formatting word. Writer puts out only
    // differences from them, so they must agree with the header it writes and with CharProps.
    int font = 0;
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int colour = 0;
};

QString family_of(const QTextCharFormat& f, const QTextDocument& doc)
{
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty()) return families.first();
    return doc.defaultFont().family();
}

int half_points_of(const QTextCharFormat& f, const QTextDocument& doc)
{
    double pt = f.fontPointSize();
    // A size of zero or less means none is set in points, as for a font sized in pixels. The
    // document's default is tried next, then 12 points.
    if (pt <= 0) pt = doc.defaultFont().pointSizeF();
    if (pt <= 0) pt = 12;
    std::int32_t hp = 24;
    // RTF sizes are whole half points: 10.5 points give 21. A size that cannot be rounded, or
    // comes out below 1, is written as 24.
    if (!round_half_even(pt * 2, hp) || hp < 1) hp = 24;
    return hp;
}

class Writer {
public:
    // The default font goes in first and so gets number 0, the one \deff0 in the header names.
    explicit Writer(const QTextDocument& doc) : doc_(doc) { fonts_.push_back(doc.defaultFont().family()); }

    std::string write()
    {
        std::string body;
        Qt::Alignment align = Qt::AlignLeft;
        // `cur` and `align` run on across paragraphs. This is right because no \plain or \pard is
        // written, so a reader's state carries on in the same way.
        WriteProps cur;
        for (QTextBlock block = doc_.begin(); block.isValid(); block = block.next()) {
            // Vertical flags are masked out, and whatever is not right, centred or justified
            // counts as left.
            Qt::Alignment a = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
            a = a == Qt::AlignRight || a == Qt::AlignHCenter || a == Qt::AlignJustify ? a : Qt::AlignLeft;
            if (a != align) {
                word(body, a == Qt::AlignRight     ? "\\qr"
                           : a == Qt::AlignHCenter ? "\\qc"
                           : a == Qt::AlignJustify ? "\\qj"
                                                   : "\\ql");
                align = a;
            }
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment frag = it.fragment();
                if (!frag.isValid()) continue;
                WriteProps p = props_of(frag.charFormat());
                // Only changes are written: "a", a bold "b" and a normal "c" come out as a\b b\b0
                // c.
                if (p.font != cur.font) word(body, "\\f" + std::to_string(p.font));
                if (p.halfPoints != cur.halfPoints) word(body, "\\fs" + std::to_string(p.halfPoints));
                if (p.bold != cur.bold) word(body, p.bold ? "\\b" : "\\b0");
                if (p.italic != cur.italic) word(body, p.italic ? "\\i" : "\\i0");
                if (p.underline != cur.underline) word(body, p.underline ? "\\ul" : "\\ulnone");
                if (p.strike != cur.strike) word(body, p.strike ? "\\strike" : "\\strike0");
                if (p.colour != cur.colour) word(body, "\\cf" + std::to_string(p.colour));
                cur = p;
                text(body, frag.text());
            }
            body += "\\par\r\n";
            // The line end already closes the \par word, so the next text needs no blank before
            // it.
            needDelim_ = false;
        }

        std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl";
        for (std::size_t i = 0; i < fonts_.size(); ++i) {
            QString name = fonts_[i];
            // A semicolon within the name would end the font's entry early.
            name.remove(u';');
            out += "{\\f" + std::to_string(i) + "\\fnil ";
            // The blank after \fnil is already written; a second one would become part of the
            // name.
            needDelim_ = false;
            text(out, name);
            out += ";}";
        }
        // The lone semicolon is entry 0, the automatic colour, which is why props_of() adds 1 to
        // its colour index.
        out += "}\r\n{\\colortbl ;";
        for (const QColor& c : colours_)
            out += "\\red" + std::to_string(c.red()) + "\\green" + std::to_string(c.green()) + "\\blue" +
                   std::to_string(c.blue()) + ";";
        out += "}\r\n";
        out += body;
        out += "}\r\n";
        return out;
    }

private:
    WriteProps props_of(const QTextCharFormat& f)
    {
        WriteProps p;
        p.font = index_of(fonts_, family_of(f, doc_));
        p.halfPoints = half_points_of(f, doc_);
        // RTF knows only bold or not, so weights from DemiBold up are written as bold and the
        // others as normal.
        p.bold = f.fontWeight() >= QFont::DemiBold;
        p.italic = f.fontItalic();
        p.underline = f.fontUnderline();
        p.strike = f.fontStrikeOut();
        if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush) {
            QColor c = f.foreground().color();
            // Rebuilt from red, green and blue alone, because QColor's comparison also looks at
            // transparency and colour model and would list the same written colour twice.
            c = QColor(c.red(), c.green(), c.blue());
            p.colour = index_of(colours_, c) + 1;
        }
        return p;
    }

    template <typename T>
    static int index_of(std::vector<T>& list, const T& v)
    {
        // Entries are only added at the end, so a number already written into the body stays
        // valid.
        auto it = std::find(list.begin(), list.end(), v);
        if (it != list.end()) return static_cast<int>(it - list.begin());
        list.push_back(v);
        return static_cast<int>(list.size()) - 1;
    }

    void word(std::string& out, const std::string& w)
    {
        out += w;
        // The output now ends in a control word, and a letter or digit put straight after it would
        // be read as part of it. text() puts a blank between them when needed.
        needDelim_ = true;
    }

    void text(std::string& out, const QString& s)
    {
        for (QChar ch : s) {
            const char16_t u = ch.unicode();
            if (u == u'\\' || u == u'{' || u == u'}') {
                out += '\\';
                out += static_cast<char>(u);
                needDelim_ = false;
            } else if (u == u'\t') {
                word(out, "\\tab");
            } else if (ch == QChar::LineSeparator) {
                word(out, "\\line");
            } else if (ch == QChar::ObjectReplacementCharacter || ch == QChar::ParagraphSeparator) {
                // pictures and the like are not kept
            } else if (u >= 0x20 && u < 0x7F) {
                // Needed even when the character is itself a blank, since a reader swallows one
                // blank after a control word.
                if (needDelim_) out += ' ';
                out += static_cast<char>(u);
                needDelim_ = false;
            } else if (int b = to_cp1252(ch); b >= 0x80) {
                // The byte as two hex digits: 233 is 14 * 16 + 9 and gives \'e9. Exactly two are
                // written, so no blank is needed after them.
                static const char hex[] = "0123456789abcdef";
                out += "\\'";
                out += hex[b >> 4];
                out += hex[b & 15];
                needDelim_ = false;
            } else {
                // Written as a signed 16-bit number, as RTF wants it: 0xD83D is 55357 and comes
                // out as -10179. Characters beyond 16 bits go out as their two surrogate halves,
                // each with its own question mark.
                out += "\\u" + std::to_string(static_cast<std::int16_t>(u)) + "?";
                needDelim_ = false;
            }
        }
    }

    const QTextDocument& doc_;
    std::vector<QString> fonts_;
    std::vector<QColor> colours_;
    bool needDelim_ = false;
};

}  // namespace

void rtf_read(QTextDocument& doc, std::string_view rtf)
{
    if (!is_rtf(rtf)) throw MyException("The file is not rich text (it does not begin with {\\rtf)");
    Reader r(rtf);
    r.parse();

    doc.clear();
    QFont def = doc.defaultFont();
    // Text without a family of its own shows in the file's default font, at the 12 points RTF
    // assumes when no size is given.
    if (auto f = r.fonts.find(r.deff); f != r.fonts.end() && !f->second.isEmpty()) def.setFamilies({f->second});
    def.setPointSizeF(12);
    doc.setDefaultFont(def);
    QTextCursor cur(&doc);
    for (std::size_t i = 0; i < r.paras.size(); ++i) {
        const Para& p = r.paras[i];
        QTextBlockFormat bf;
        bf.setAlignment(p.align);
        // A cleared document still has one empty block. The first paragraph takes it over, as
        // inserting one would leave a blank line at the top.
        if (i == 0) {
            cur.setBlockFormat(bf);
            cur.setBlockCharFormat(char_format(p.endProps, r));
        } else {
            cur.insertBlock(bf, char_format(p.endProps, r));
        }
        for (const Run& run : p.runs) cur.insertText(run.text, char_format(run.props, r));
    }
    // Filling the document counts as editing to Qt; the flag is cleared so that a freshly loaded
    // text does not look changed.
    doc.setModified(false);
}

std::string rtf_write(const QTextDocument& doc) { return Writer(doc).write(); }

void load_rich_text(QTextDocument& doc, std::string_view bytes)
{
    if (is_rtf(bytes)) {
        rtf_read(doc, bytes);
        return;
    }
    QString text;
    const std::vector<std::string> lines = split_lines(std::string(bytes));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) text += u'\n';
        // Plain text is read byte by byte as Windows-1252, so curly quotes and the euro sign come
        // out right, which Latin-1 would not manage.
        for (char c : lines[i]) text += from_cp1252(static_cast<unsigned char>(c));
    }
    doc.clear();
    doc.setPlainText(text);
    doc.setModified(false);
}

}  // namespace marvik
