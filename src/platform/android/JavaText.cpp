/*
 * Converts text between UTF-8 and UTF-16 by way of single code points, and passes the UTF-16 units
 * to and from Java. Bad input never stops a conversion: each bad byte or lone surrogate turns into
 * U+FFFD and reading goes on after it.
 */
#include "platform/android/JavaText.h"

namespace soothe::android {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// One code point from `s` at `i`, advancing `i`; malformed input (bad lead
// or continuation byte, overlong form, surrogate, beyond U+10FFFF) is one
// replacement character per bad byte.
char32_t nextCodePoint(std::string_view s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        ++i;
        return kReplacement;
    }
    // The last byte needed is at i + extra. With two bytes left and a three-byte lead, 0 + 2 >= 2,
    // so nothing is read past the end.
    if (i + size_t(extra) >= s.size()) {  // cut short
        ++i;
        return kReplacement;
    }
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            // Only the lead is skipped, since the byte that broke the sequence may itself start a
            // valid character.
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Indexed by the count of continuation bytes. C0 80 decodes to 0, below the 0x80 a two-byte
    // form must reach, so it is refused as overlong.
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += size_t(extra) + 1;
    return cp;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::u16string utf16FromUtf8(std::string_view utf8) {
    std::u16string out;
    // Enough for any input: no sequence gives more units than it has bytes, and four bytes give
    // two.
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const char32_t cp = nextCodePoint(utf8, i);
        if (cp < 0x10000) {
            out += char16_t(cp);
        } else {
            // A surrogate pair carries 20 bits, ten in each half. U+1F600 less 0x10000 is 0xF600,
            // which gives 0xD83D and 0xDE00.
            out += char16_t(0xD800 + ((cp - 0x10000) >> 10));
            out += char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    }
    return out;
}

std::string utf8FromUtf16(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        const char16_t u = utf16[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(utf16[i + 1]) - 0xDC00));
            // The low half was used up with the high one; without this step it would be read again
            // as a lone half.
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            appendUtf8(out, kReplacement);  // a lone half of a pair
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

jstring toJava(JNIEnv* env, std::string_view utf8) {
    const std::u16string units = utf16FromUtf8(utf8);
    // The length is passed explicitly, so a NUL inside the text does not end it.
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), jsize(units.size()));
}

std::string fromJava(JNIEnv* env, jstring text) {
    if (!text) return "";
    const jsize length = env->GetStringLength(text);
    std::u16string units(size_t(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    return utf8FromUtf16(units);
}

}  // namespace soothe::android
