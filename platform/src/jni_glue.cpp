/*
 * Keeps the process-wide JavaVM, finds or makes the JNI environment of the calling thread, and
 * converts strings between Java's UTF-16 and UTF-8. setJavaVM() has to come first, as
 * currentThreadEnv() gives null until then. Both conversions go through single code points, and
 * malformed input becomes U+FFFD instead of failing.
 */
#include "platform/jni_glue.h"

#include <atomic>
#include <vector>

namespace platform {

namespace {

std::atomic<JavaVM*> theJavaVM{nullptr};

const char32_t kReplacement = 0xFFFD;

// Detaches, when its thread ends, a thread that currentThreadEnv() attached.
struct AttachedThread {
    // Stays null on threads that were attached elsewhere, such as Java's own, so those are not
    // detached here.
    JavaVM* vm = nullptr;
    ~AttachedThread()
    {
        if (vm != nullptr) {
            vm->DetachCurrentThread();
        }
    }
};

thread_local AttachedThread attachedThread;

// Writes one to four bytes by size: U+00E9 becomes C3 A9, with the upper bits in the lead byte and
// six bits in each following one.
void appendUtf8(std::string& out, char32_t codePoint)
{
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

// Code points from 0x10000 need a surrogate pair: U+1F600 leaves 0xF600 after the subtraction,
// which gives D83D and DE00.
void appendUtf16(std::vector<jchar>& out, char32_t codePoint)
{
    if (codePoint < 0x10000) {
        out.push_back(static_cast<jchar>(codePoint));
    } else {
        codePoint -= 0x10000;
        out.push_back(static_cast<jchar>(0xD800 + (codePoint >> 10)));
        out.push_back(static_cast<jchar>(0xDC00 + (codePoint & 0x3FF)));
    }
}

// Decodes one UTF-8 sequence starting at text[i] and moves i past it; a malformed one yields U+FFFD
// and skips one byte.
char32_t decodeUtf8(const std::string& text, std::size_t& i)
{
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    char32_t codePoint = 0;
    // The lowest code point that needs this many bytes; anything smaller is an overlong form. C0
    // AF would decode to 0x2F, which is below 0x80 and so refused.
    char32_t smallest = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        codePoint = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        codePoint = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        codePoint = lead & 0x07;
        smallest = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    // The sequence is cut off by the end of the text; checked before any following byte is read.
    if (i + length > text.size()) {
        ++i;
        return kReplacement;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
    }
    // Also refuses values above the Unicode range and surrogates, which are not characters of
    // their own.
    if (codePoint < smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += length;
    return codePoint;
}

}  // namespace

void setJavaVM(JavaVM* vm)
{
    theJavaVM.store(vm);
}

JavaVM* getJavaVM()
{
    return theJavaVM.load();
}

JNIEnv* currentThreadEnv()
{
    JavaVM* vm = getJavaVM();
    if (vm == nullptr) {
        return nullptr;
    }
    void* env = nullptr;
    const jint state = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (state == JNI_OK) {
        return static_cast<JNIEnv*>(env);
    }
    // Only a detached thread can be helped by attaching; any other state, such as an unsupported
    // JNI version, gives null.
    if (state != JNI_EDETACHED) {
        return nullptr;
    }
    if (vm->AttachCurrentThread(&env, nullptr) != JNI_OK) {
        return nullptr;
    }
    // Makes the thread-local object detach this thread when it ends. Later calls on the thread
    // find it attached and return above.
    attachedThread.vm = vm;
    return static_cast<JNIEnv*>(env);
}

std::string toUtf8(JNIEnv* env, jstring text)
{
    if (env == nullptr || text == nullptr) {
        return {};
    }
    // Read as UTF-16 rather than as modified UTF-8, so that characters beyond the first plane come out
    // as standard UTF-8 that the JSON reader accepts.
    const jsize length = env->GetStringLength(text);
    std::vector<jchar> units(static_cast<std::size_t>(length));
    if (length > 0) {
        env->GetStringRegion(text, 0, length, units.data());
    }
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t unit = units[i];
        // A high surrogate followed by a low one forms one character: D83D DE00 gives 0x10000 +
        // 0xF400 + 0x200 = 0x1F600. The bounds test comes before the look at the next unit.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            // A surrogate without its partner has no valid UTF-8 form.
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

jstring newJavaString(JNIEnv* env, const std::string& text)
{
    std::vector<jchar> units;
    // Enough for any input: each step takes at least one byte per unit it adds, and four bytes
    // give two units.
    units.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        // decodeUtf8() moves i on by at least one byte even for malformed text, so the loop ends.
        appendUtf16(units, decodeUtf8(text, i));
    }
    return env->NewString(units.data(), static_cast<jsize>(units.size()));
}

}  // namespace platform
