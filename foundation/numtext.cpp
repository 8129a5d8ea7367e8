#include "foundation/numtext.h"

#include "foundation/records.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

namespace marvik {

namespace {

template <typename Int>
bool round_to(double v, Int& out)
{
    if (!std::isfinite(v)) return false;
    // Halves to even, as nearbyint in the default rounding mode, without the
    // library call (grids round every cell): below 2^52 adding and taking
    // away 2^52 leaves the nearest whole number; above it every double is whole.
    constexpr double two52 = 4503599627370496.0;
    double r = v;
    if (std::fabs(v) < two52) {
        const double shift = std::copysign(two52, v);
        r = (v + shift) - shift;
    }
    // Compare against the exact powers of two so that the boundary is right.
    constexpr double hi = static_cast<double>(std::numeric_limits<Int>::max()) + 1.0;
    constexpr double lo = static_cast<double>(std::numeric_limits<Int>::min());
    if (r >= hi || r < lo) return false;
    out = static_cast<Int>(r);
    return true;
}

bool all_zero_digits(std::string_view s)
{
    for (char c : s)
        if (c >= '1' && c <= '9') return false;
    return true;
}

// Pads `s` to `width`: blanks on the left, or on the right when `left`; with
// `zero`, zeros after the sign instead of leading blanks.
std::string pad(std::string s, int width, bool left, bool zero)
{
    if (width <= 0 || static_cast<int>(s.size()) >= width) return s;
    std::size_t fill = static_cast<std::size_t>(width) - s.size();
    if (left) return s + std::string(fill, ' ');
    if (zero) {
        std::size_t at = (!s.empty() && (s[0] == '-' || s[0] == '+' || s[0] == ' ')) ? 1 : 0;
        s.insert(at, fill, '0');
        return s;
    }
    return std::string(fill, ' ') + s;
}

// The fixed-decimal text of a double (at most 309 digits before the point).
// Writers ask for it once per value of files with millions of values: the
// digits go to the stack, to the heap only for very many decimals. Without
// C signs a value that rounds to zero loses its minus and the values that
// are no numbers read "NAN", "INF" and "-INF"; with them the text is the
// C library's.
class FixedDigits {
public:
    FixedDigits(double v, int decimals, bool cSigns)
    {
        if (decimals < 0) decimals = 0;
        char* first = stack_;
        std::size_t room = sizeof stack_;
        const std::size_t needed = static_cast<std::size_t>(330 + decimals);
        if (needed > room) {
            heap_.resize(needed);
            first = heap_.data();
            room = heap_.size();
        }
        if (!std::isfinite(v) && !cSigns) {
            text_ = std::isnan(v) ? "NAN" : (v < 0 ? "-INF" : "INF");
            return;
        }
        const auto r = std::to_chars(first, first + room, v, std::chars_format::fixed, decimals);
        if (r.ec != std::errc()) return;
        text_ = std::string_view(first, static_cast<std::size_t>(r.ptr - first));
        if (!cSigns && text_[0] == '-' && all_zero_digits(text_)) text_.remove_prefix(1);
    }
    FixedDigits(const FixedDigits&) = delete;
    FixedDigits& operator=(const FixedDigits&) = delete;
    // Empty only when the digits could not be written.
    std::string_view text() const { return text_; }

private:
    char stack_[400];
    std::vector<char> heap_;
    std::string_view text_;
};

std::string fixed_body(double v, int decimals) { return std::string(FixedDigits(v, decimals, false).text()); }

// 10^n for 0 <= n <= 22, all exact in a double.
double exact_power_of_ten(int n)
{
    double p = 1.0;
    for (int i = 0; i < n; ++i) p *= 10.0;
    return p;
}

// Splits to_chars' scientific text "d.ddde+XX" into digits and exponent.
void sci_digits(double v, int precision, std::string& digits, int& exponent, bool& negative)
{
    if (precision < 1) precision = 1;
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, precision - 1);
    std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf));
    negative = !s.empty() && s[0] == '-';
    if (negative) s.remove_prefix(1);
    std::size_t e = s.find('e');
    digits.clear();
    for (char c : s.substr(0, e))
        if (c != '.') digits += c;
    exponent = 0;
    std::string_view ex = s.substr(e + 1);
    if (!ex.empty() && ex[0] == '+') ex.remove_prefix(1);
    std::from_chars(ex.data(), ex.data() + ex.size(), exponent);
}

}  // namespace

bool round_half_even(double v, std::int32_t& out) { return round_to(v, out); }
bool round_half_even(double v, std::int64_t& out) { return round_to(v, out); }

std::int32_t round_to_int32(double v)
{
    std::int32_t out = 0;
    if (!round_half_even(v, out)) throw MyException("Rounding overflow: " + format_general(v));
    return out;
}

namespace {
template <typename Int>
bool parse_integer(std::string_view s, Int& out)
{
    // A sign and at most nine digits, the fields of the fixed-column formats
    // read by the million: no overflow is possible, read here directly.
    {
        const std::size_t sign = !s.empty() && (s[0] == '+' || s[0] == '-') ? 1 : 0;
        const std::size_t n = s.size() - sign;
        if (n >= 1 && n <= 9) {
            std::uint64_t v = 0;
            unsigned notDigit = 0;
            for (std::size_t i = sign; i < s.size(); ++i) {
                const unsigned d = static_cast<unsigned char>(s[i]) - unsigned('0');
                notDigit |= d > 9 ? 1u : 0u;
                v = v * 10 + d;
            }
            if (!notDigit) {
                const Int value = static_cast<Int>(v);
                out = sign && s[0] == '-' ? static_cast<Int>(-value) : value;
                return true;
            }
        }
    }
    if (!s.empty() && s[0] == '+') {
        s.remove_prefix(1);
        if (!s.empty() && s[0] == '-') return false;
    }
    if (s.empty() || s[0] == '+') return false;
    if (s[0] == '-' && (s.size() == 1 || s[1] == '+' || s[1] == '-')) return false;
    Int v{};
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
    out = v;
    return true;
}

// The plain decimals of the text formats ("-69.850029", "492", "41.") read
// the quick way when they have at most 15 digits and no exponent: the digits
// as a whole number are exact in a double, and so is the power of ten they
// are divided by, so the one division gives the nearest double, the number
// from_chars gives. False, and nothing set, for any other text.
bool plain_decimal(std::string_view s, double& out)
{
    static constexpr double powers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* p = s.data();
    const char* const end = p + s.size();
    const bool negative = p != end && *p == '-';
    if (negative) ++p;
    std::uint64_t digits = 0;
    int count = 0, decimals = 0;
    bool point = false;
    for (; p != end; ++p) {
        const unsigned d = static_cast<unsigned char>(*p) - unsigned('0');
        if (d <= 9) {
            digits = digits * 10 + d;
            ++count;
            decimals += point ? 1 : 0;
        } else if (*p == '.' && !point) {
            point = true;
        } else {
            return false;
        }
        if (count > 15) return false;
    }
    if (count == 0) return false;
    const double v = static_cast<double>(digits) / powers[decimals];
    out = negative ? -v : v;
    return true;
}

template <typename Real>
bool parse_real(std::string_view s, Real& out)
{
    if (!s.empty() && s[0] == '+') {
        s.remove_prefix(1);
        if (!s.empty() && s[0] == '-') return false;
    }
    if (s.empty() || s[0] == '+') return false;
    if (s[0] == '-' && (s.size() == 1 || s[1] == '+' || s[1] == '-')) return false;
    if constexpr (std::is_same_v<Real, double>) {
        if (plain_decimal(s, out)) return true;
    }
    // from_chars also takes "inf" and "nan"; file text never means those.
    for (char c : s) {
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return false;
    }
    Real v{};
    auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
    out = v;
    return true;
}
}  // namespace

bool parse_int(std::string_view s, std::int32_t& out) { return parse_integer(s, out); }
bool parse_int64(std::string_view s, std::int64_t& out) { return parse_integer(s, out); }
bool parse_double(std::string_view s, double& out) { return parse_real(s, out); }
bool parse_float(std::string_view s, float& out) { return parse_real(s, out); }

bool is_nan_text(std::string_view s)
{
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) s.remove_prefix(1);
    return s.size() == 3 && (s[0] | 0x20) == 'n' && (s[1] | 0x20) == 'a' && (s[2] | 0x20) == 'n';
}

std::string format_fixed(double v, int width, int decimals)
{
    return pad(fixed_body(v, decimals), width, false, false);
}

std::size_t format_fixed_to(char* out, std::size_t room, double v, int width, int decimals, bool cSigns)
{
    const FixedDigits digits(v, decimals, cSigns);
    const std::string_view body = digits.text();
    const std::size_t n = body.size();
    if (n == 0) return 0;
    const std::size_t total = std::max(n, static_cast<std::size_t>(std::max(width, 0)));
    if (total > room) return 0;
    std::memset(out, ' ', total - n);
    std::memcpy(out + (total - n), body.data(), n);
    return total;
}

namespace {

// The parts of "%w.pd" for `v`: its magnitude and number of digits, and
// the zeros, sign and blanks in front of them. Fixed-column writers lay out
// integers by the million: the digits go straight to their place, two at a
// time, with no string in between.
struct IntText {
    unsigned long long magnitude = 0;
    std::size_t count = 1, zeros = 0, blanks = 0;
    bool negative = false;

    IntText(long long v, int width, int precision)
    {
        negative = v < 0;
        magnitude = negative ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
        for (unsigned long long power = 10; count < 20 && magnitude >= power; power *= 10) ++count;
        if (precision > 0 && static_cast<std::size_t>(precision) > count)
            zeros = static_cast<std::size_t>(precision) - count;
        const std::size_t body = (negative ? 1 : 0) + zeros + count;
        if (width > 0 && static_cast<std::size_t>(width) > body) blanks = static_cast<std::size_t>(width) - body;
    }
    std::size_t size() const { return blanks + (negative ? 1 : 0) + zeros + count; }
    void write(char* out) const
    {
        static constexpr char pairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536"
                                        "37383940414243444546474849505152535455565758596061626364656667686970717273"
                                        "7475767778798081828384858687888990919293949596979899";
        char* p = out + size();
        unsigned long long m = magnitude;
        while (m > 0xFFFFFFFFu) {
            const unsigned pair = static_cast<unsigned>(m % 100) * 2;
            m /= 100;
            *--p = pairs[pair + 1];
            *--p = pairs[pair];
        }
        // The usual magnitudes in 32 bits, whose division is the quicker.
        std::uint32_t m32 = static_cast<std::uint32_t>(m);
        while (m32 >= 100) {
            const std::uint32_t pair = (m32 % 100) * 2;
            m32 /= 100;
            *--p = pairs[pair + 1];
            *--p = pairs[pair];
        }
        m = m32;
        if (m >= 10) {
            *--p = pairs[m * 2 + 1];
            *--p = pairs[m * 2];
        } else {
            *--p = static_cast<char>('0' + m);
        }
        for (std::size_t i = 0; i < zeros; ++i) *--p = '0';
        if (negative) *--p = '-';
        for (std::size_t i = 0; i < blanks; ++i) *--p = ' ';
    }
};

}  // namespace

std::string format_int(long long v, int width, int precision)
{
    const IntText t(v, width, precision);
    std::string out(t.size(), ' ');
    t.write(out.data());
    return out;
}

std::size_t format_int_to(char* out, std::size_t room, long long v, int width, int precision)
{
    const IntText t(v, width, precision);
    const std::size_t n = t.size();
    if (n > room) return 0;
    t.write(out);
    return n;
}

std::string format_scientific(double v, int precision, int expdigits)
{
    if (!std::isfinite(v)) return fixed_body(v, 0);
    std::string digits;
    int exponent = 0;
    bool neg = false;
    sci_digits(v, precision, digits, exponent, neg);
    if (all_zero_digits(digits)) neg = false;
    std::string out = neg ? "-" : "";
    out += digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    out += exponent < 0 ? "E-" : "E+";
    out += format_int(exponent < 0 ? -exponent : exponent, 0, expdigits);
    return out;
}

std::string format_fixed_sig(double v, int precision, int decimals)
{
    if (!std::isfinite(v)) return fixed_body(v, 0);
    if (v == 0.0) return fixed_body(0.0, decimals);
    // Below 0.9 x 10^(p-1-d) the value rounded to p digits has fewer than
    // p-d integer digits, so its p digits reach past the d decimals: the
    // plain fixed text, without first finding the digits (the usual case,
    // and writers of large files call this once per value).
    const int integerRoom = precision - 1 - decimals;
    if (integerRoom >= 0 && integerRoom <= 22 && std::fabs(v) < 0.9 * exact_power_of_ten(integerRoom))
        return fixed_body(v, decimals);
    std::string digits;
    int exponent = 0;
    bool neg = false;
    sci_digits(v, precision, digits, exponent, neg);
    if (exponent + 1 > precision) return format_scientific(v, precision, 3);
    int fraction_digits = precision - 1 - exponent;  // decimals the p digits reach
    if (fraction_digits > decimals) return fixed_body(v, decimals);
    // Place the p significant digits and pad with zeros to `decimals`.
    std::string intpart, frac;
    if (exponent >= 0) {
        intpart = digits.substr(0, static_cast<std::size_t>(exponent + 1));
        frac = digits.substr(static_cast<std::size_t>(exponent + 1));
    } else {
        intpart = "0";
        frac = std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    frac.append(static_cast<std::size_t>(decimals) - frac.size(), '0');
    std::string out = intpart;
    if (decimals > 0) out += "." + frac;
    if (neg && !all_zero_digits(out)) out.insert(0, "-");
    return out;
}

std::string format_general(double v, int precision)
{
    if (!std::isfinite(v)) return fixed_body(v, 0);
    if (v == 0.0) return "0";
    std::string digits;
    int exponent = 0;
    bool neg = false;
    sci_digits(v, precision, digits, exponent, neg);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string out = neg ? "-" : "";
    if (exponent >= precision || exponent < -4) {
        out += digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        out += "E" + std::to_string(exponent);
        return out;
    }
    if (exponent >= 0) {
        std::string intpart = digits.substr(0, std::min(digits.size(), static_cast<std::size_t>(exponent + 1)));
        intpart.append(static_cast<std::size_t>(exponent + 1) - intpart.size(), '0');
        out += intpart;
        if (digits.size() > static_cast<std::size_t>(exponent + 1))
            out += "." + digits.substr(static_cast<std::size_t>(exponent + 1));
    } else {
        out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    return out;
}

namespace {

struct Spec {
    bool left = false, plus = false, space = false, zero = false;
    int width = 0;
    int precision = -1;
    char conv = 0;
};

std::string render(const Spec& sp, const FmtArg& arg)
{
    std::string body;
    switch (sp.conv) {
    case 'd':
    case 'i':
    case 'u':
    case 'x':
    case 'X': {
        const long long* iv = std::get_if<long long>(&arg);
        if (!iv) throw MyException(std::string("Format '%") + sp.conv + "' invalid or incompatible with argument");
        if (sp.conv == 'x' || sp.conv == 'X') {
            char buf[32];
            auto r = std::to_chars(buf, buf + sizeof buf, static_cast<unsigned long long>(*iv), 16);
            body.assign(buf, r.ptr);
            if (sp.conv == 'X')
                for (char& c : body) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (sp.precision >= 0 && static_cast<int>(body.size()) < sp.precision)
                body.insert(0, static_cast<std::size_t>(sp.precision) - body.size(), '0');
        } else {
            body = format_int(*iv, 0, sp.precision);
        }
        break;
    }
    case 'f':
    case 'e':
    case 'E':
    case 'g':
    case 'G': {
        double v = 0.0;
        if (const double* dv = std::get_if<double>(&arg)) v = *dv;
        else if (const long long* iv = std::get_if<long long>(&arg))
            v = static_cast<double>(*iv);
        else
            throw MyException(std::string("Format '%") + sp.conv + "' invalid or incompatible with argument");
        int prec = sp.precision < 0 ? 6 : sp.precision;
        if (sp.conv == 'f') {
            body = fixed_body(v, prec);
        } else {
            char buf[400];
            auto kind = (sp.conv == 'e' || sp.conv == 'E') ? std::chars_format::scientific : std::chars_format::general;
            if (kind == std::chars_format::general && prec == 0) prec = 1;
            auto r = std::to_chars(buf, buf + sizeof buf, v, kind, prec);
            body.assign(buf, r.ptr);
            if (sp.conv == 'E' || sp.conv == 'G')
                for (char& c : body) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        break;
    }
    case 's': {
        const std::string* sv = std::get_if<std::string>(&arg);
        if (!sv) throw MyException("Format '%s' invalid or incompatible with argument");
        body = sp.precision >= 0 ? sv->substr(0, static_cast<std::size_t>(sp.precision)) : *sv;
        return pad(body, sp.width, sp.left, false);
    }
    default: throw MyException(std::string("Format '%") + sp.conv + "' invalid or incompatible with argument");
    }
    if (body[0] != '-') {
        if (sp.plus) body.insert(0, "+");
        else if (sp.space)
            body.insert(0, " ");
    }
    // A precision on an integer conversion turns the zero flag off, as in printf.
    bool zero = sp.zero && !sp.left && !(sp.precision >= 0 && (sp.conv == 'd' || sp.conv == 'i' || sp.conv == 'u'));
    return pad(body, sp.width, sp.left, zero);
}

template <typename ArgFor>
std::string format_with(std::string_view format, std::size_t nargs, ArgFor arg_for)
{
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c != '%') {
            out += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        Spec sp;
        std::size_t j = i + 1;
        for (; j < format.size(); ++j) {
            char f = format[j];
            if (f == '-') sp.left = true;
            else if (f == '+')
                sp.plus = true;
            else if (f == ' ')
                sp.space = true;
            else if (f == '0')
                sp.zero = true;
            else
                break;
        }
        while (j < format.size() && format[j] >= '0' && format[j] <= '9')
            sp.width = sp.width * 10 + (format[j++] - '0');
        if (j < format.size() && format[j] == '.') {
            ++j;
            sp.precision = 0;
            while (j < format.size() && format[j] >= '0' && format[j] <= '9')
                sp.precision = sp.precision * 10 + (format[j++] - '0');
        }
        while (j < format.size() && (format[j] == 'l' || format[j] == 'h')) ++j;  // length modifiers
        if (j >= format.size())
            throw MyException("Format '" + std::string(format) + "' invalid or incompatible with argument");
        sp.conv = format[j];
        if (next >= nargs) throw MyException("Format '" + std::string(format) + "' has too few arguments");
        out += render(sp, arg_for(next++, sp.conv));
        i = j;
    }
    return out;
}

}  // namespace

std::string fmt(std::string_view format, const std::vector<FmtArg>& args)
{
    return format_with(format, args.size(), [&](std::size_t k, char) -> const FmtArg& { return args[k]; });
}

std::string fmt_texts(std::string_view format, const std::vector<std::string>& args)
{
    return format_with(format, args.size(), [&](std::size_t k, char conv) -> FmtArg {
        const std::string& t = args[k];
        switch (conv) {
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X': {
            std::int64_t v = 0;
            if (!parse_int64(t, v)) throw MyException("'" + t + "' is not a valid integer value");
            return FmtArg(static_cast<long long>(v));
        }
        case 'f':
        case 'e':
        case 'E':
        case 'g':
        case 'G': {
            double v = 0;
            if (!parse_double(t, v)) throw MyException("'" + t + "' is not a valid floating point value");
            return FmtArg(v);
        }
        default: return FmtArg(t);
        }
    });
}

}  // namespace marvik
