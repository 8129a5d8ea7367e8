#include "formats/hyd93/hyd93_file.h"

#include "foundation/strings.h"

namespace marvik::hyd93 {

bool recognise(std::string_view path, Form& form)
{
    if (path.size() < 4) return false;
    const std::string ext = lower_ascii(std::string(path.substr(path.size() - 4)));
    if (ext == ".a93") form = Form::Ascii;
    else if (ext == ".b93")
        form = Form::Binary;
    else
        return false;
    return true;
}

void Reader::open(const std::string& path, Form form)
{
    close();
    form_ = form;
    // The text files are the largest the suite reads: mapped, not copied.
    if (form == Form::Ascii) text_.open(path, asciiLength, {}, LineReader::Access::Map);
    else
        bin_.open(path, binaryLength);
}

void Reader::close()
{
    text_.close();
    bin_.close();
}

bool Reader::next_ascii(Record& r)
{
    // Most lines stand whole in the read buffer as 37 plain characters and
    // their line end: decoded where they stand. Anything else is read and
    // judged line by line.
    const std::string_view ahead = text_.peek();
    if (!ahead.empty() && decode_plain(ahead, r)) {
        text_.take(ahead);
        return true;
    }
    if (!text_.next()) return false;
    if (!decode_ascii(text_.line(), r, error_)) throw MyException(error_);
    return true;
}

void append_record(std::string& bytes, const Record& r, Form form)
{
    if (form == Form::Ascii) {
        append_ascii(bytes, r);
        return;
    }
    if (r.type_ccode < -32768 || r.type_ccode > 32767) throw MyException("Type/carto code out of range");
    unsigned char b[binaryLength];
    encode_binary(r, b);
    bytes.append(reinterpret_cast<const char*>(b), sizeof b);
}

}  // namespace marvik::hyd93
