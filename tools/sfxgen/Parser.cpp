/*
 * Turns recipe text into a Recipe in one pass, line by line. A line is cut into words, sorted into
 * a Statement and handed to the handler for its keyword: clip lines write settings into the
 * recipe, voice lines store named Layer presets, and sound lines start from a preset or a default
 * Layer, apply their keys and append finished layers through add(). Layer seeds depend on the clip
 * seed, so clip lines must precede sounds, and a voice must be defined before it is used. The
 * first error throws RecipeError with the current line number, so no partial recipe gets out.
 */
#include "sfxgen/Parser.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "sfxgen/Pitch.h"
#include "sfxgen/Rng.h"

namespace sfxgen {

namespace {

constexpr double kMaxSeconds = 600;
// Stays below half of kSampleRate (24000), the highest frequency the samples can hold. pitch()
// spells this limit out in its message, so change both together.
constexpr double kMaxHz = 20000;
constexpr size_t kMaxLayers = 20000;

// The views point into the text given to parse(), so a Statement must not outlive it; anything
// kept longer, such as a voice name, is copied into a std::string.
struct Statement {
    std::string_view keyword;
    std::vector<std::string_view> names;  // bare words before the first key=value
    std::vector<std::pair<std::string_view, std::string_view>> keys;
    std::vector<std::string_view> list;  // words after ':'
    bool hasList = false;
};

std::string quoted(std::string_view s) {
    std::string out(1, '\'');
    out.append(s);
    out += '\'';
    return out;
}

std::string shortNumber(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// '#' starts a comment only at the start of a word, so "F#4" stays a note.
std::string_view stripComment(std::string_view line) {
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1]))))
            return line.substr(0, i);
    return line;
}

std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        const size_t begin = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i > begin) out.push_back(line.substr(begin, i - begin));
    }
    return out;
}

// Keeps empty pieces: "1,,2" gives "1", "" and "2", and text with no separator comes back as one
// piece. Callers can therefore rely on a first element, and a missing number shows up as an empty
// piece that toNumber() rejects.
std::vector<std::string_view> split(std::string_view s, char separator) {
    std::vector<std::string_view> out;
    for (size_t at = s.find(separator); at != std::string_view::npos; at = s.find(separator)) {
        out.push_back(s.substr(0, at));
        s.remove_prefix(at + 1);
    }
    out.push_back(s);
    return out;
}

std::optional<double> toNumber(std::string_view text) {
    const std::string s(text);
    char* end = nullptr;
    const double value = std::strtod(s.c_str(), &end);
    // The end test refuses trailing text such as "5s". Empty input needs its own test because
    // there strtod stops at the end too, and dropping NaN lets number() rely on plain comparisons,
    // which NaN would slip through.
    if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

class Parser {
public:
    Recipe parse(std::string_view text);

private:
    [[noreturn]] void fail(const std::string& message) const { throw RecipeError(line_, message); }

    Statement read(const std::vector<std::string_view>& words) const;
    void clip(const Statement& st);
    void voice(const Statement& st);
    void sound(const Statement& st);
    void notes(const Statement& st, const Layer& layer, double step);
    void scatter(const Statement& st, const Layer& layer, int count, double span, double jitter);
    void add(Layer layer);

    bool layerKey(Layer& layer, std::string_view key, std::string_view value) const;
    const Layer& voiceNamed(std::string_view name) const;
    double number(std::string_view key, std::string_view value, double min, double max) const;
    std::vector<double> numbers(std::string_view key, std::string_view value, size_t count) const;
    double pitch(std::string_view text) const;
    Sweep sweep(std::string_view key, std::string_view value, bool isPitch) const;
    Wave wave(std::string_view value) const;

    Recipe recipe_;
    std::map<std::string, Layer, std::less<>> voices_;
    int line_ = 0;
    int clipLine_ = 0;
    bool fadeSet_ = false;
    bool soundsStarted_ = false;
};

Recipe Parser::parse(std::string_view text) {
    // The bound includes text.size(), so text that is empty or ends in a newline yields one last
    // blank line, which is skipped. When no newline is left, pos goes one past the end and stops
    // the loop.
    for (size_t pos = 0; pos <= text.size();) {
        ++line_;
        const size_t end = std::min(text.find('\n', pos), text.size());
        const std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;

        const auto w = words(stripComment(line));
        if (w.empty()) continue;
        const Statement st = read(w);
        if (st.keyword == "clip")
            clip(st);
        else if (st.keyword == "voice")
            voice(st);
        else if (st.keyword == "tone" || st.keyword == "noise" || st.keyword == "notes" || st.keyword == "scatter")
            sound(st);
        else
            fail("unknown statement " + quoted(st.keyword) + " (expected clip, voice, tone, noise, notes or scatter)");
    }
    // Checked after all lines because loop and length may stand on different clip lines. The line
    // number goes back to the latest clip statement so the message does not point at the end of
    // the text.
    if (recipe_.loop && recipe_.length <= 0) {
        line_ = clipLine_;
        fail("a loop needs its length: add 'length=SECONDS'");
    }
    // Explicit fades are kept, even 0,0; otherwise a loop replaces the longer default fades, which
    // would leave a wider dip at the seam.
    if (recipe_.loop && !fadeSet_) recipe_.fadeIn = recipe_.fadeOut = 0.002;  // a click guard, no more
    // A member is not moved implicitly on return. The recipe is left moved-from, so a Parser
    // serves one parse.
    return std::move(recipe_);
}

// Sorts words by position: bare words before the first key are names, then come key=value pairs,
// and everything after a lone ":" goes to the list unexamined. For "notes lead step=0.25 : C4 E4"
// that gives one name, one key and two list entries. A colon joined to another word does not open
// the list.
Statement Parser::read(const std::vector<std::string_view>& w) const {
    Statement st;
    st.keyword = w[0];
    for (size_t i = 1; i < w.size(); ++i) {
        const std::string_view word = w[i];
        if (st.hasList) {
            st.list.push_back(word);
        } else if (word == ":") {
            st.hasList = true;
        } else if (const size_t eq = word.find('='); eq != std::string_view::npos) {
            const auto key = word.substr(0, eq), value = word.substr(eq + 1);
            if (key.empty() || value.empty()) fail(quoted(word) + " needs the form key=value");
            for (const auto& [seen, _] : st.keys)
                if (seen == key) fail(quoted(key) + " is given twice");
            st.keys.emplace_back(key, value);
        } else if (st.keys.empty()) {
            st.names.push_back(word);
        } else {
            fail(quoted(word) + " is not key=value (names come first, notes after ':')");
        }
    }
    return st;
}

void Parser::clip(const Statement& st) {
    // Sounds already read have used the seed by then, so a later change would apply to only some
    // of the layers.
    if (soundsStarted_) fail("'clip' settings must come before the first sound");
    if (!st.names.empty() || st.hasList) fail("'clip' takes only key=value settings");
    clipLine_ = line_;
    for (const auto& [key, value] : st.keys) {
        if (key == "length") {
            recipe_.length = number(key, value, 0.01, kMaxSeconds);
        } else if (key == "peak") {
            recipe_.peakDb = number(key, value, -60, 0);
        } else if (key == "fade") {
            const auto f = numbers(key, value, 2);
            if (f[0] < 0 || f[1] < 0 || f[0] > 5 || f[1] > 5) fail("'fade' times must be between 0 and 5 s");
            recipe_.fadeIn = f[0], recipe_.fadeOut = f[1];
            fadeSet_ = true;
        } else if (key == "loop") {
            if (value != "on" && value != "off") fail("'loop' is on or off, got " + quoted(value));
            recipe_.loop = value == "on";
        } else if (key == "seed") {
            const double seed = number(key, value, 0, 4294967295.0);
            if (seed != std::floor(seed)) fail("'seed' must be a whole number");
            recipe_.seed = uint64_t(seed);
        } else if (key == "lp") {
            recipe_.lowpass = number(key, value, 20, kMaxHz);
        } else if (key == "kind") {
            const auto kind = kindNamed(std::string(value));
            if (!kind) fail("'kind' is ui, effect or music, got " + quoted(value));
            recipe_.kind = *kind;
        } else {
            fail("unknown key " + quoted(key) + " in 'clip' (length, peak, kind, fade, loop, seed, lp)");
        }
    }
}

// The new voice is a full copy of its base with the keys applied on top, and it is stored only
// once all keys are accepted. Since it is not in the map while its base is looked up, a voice
// cannot start from itself.
void Parser::voice(const Statement& st) {
    if (st.names.empty() || st.names.size() > 2 || st.hasList)
        fail("'voice' needs a name, optionally a voice to start from, then key=value settings");
    const std::string_view name = st.names[0];
    if (voices_.contains(name)) fail("voice " + quoted(name) + " is already defined");
    Layer layer = st.names.size() == 2 ? voiceNamed(st.names[1]) : Layer{};
    for (const auto& [key, value] : st.keys)
        if (!layerKey(layer, key, value)) fail("unknown key " + quoted(key) + " in 'voice'");
    voices_.emplace(std::string(name), layer);
}

// Builds one template layer from the voice and keys, then lets the keyword decide how it is
// expanded: once for tone and noise, per list note for notes, count times for scatter. Wave checks
// wait until all keys are in, since a wave= key may replace the voice's wave.
void Parser::sound(const Statement& st) {
    soundsStarted_ = true;
    const std::string_view kw = st.keyword;
    if (st.names.size() > 1) fail(quoted(st.names[1]) + " is not key=value (only one voice name may come first)");
    if (st.hasList && (kw == "tone" || kw == "noise")) fail(quoted(kw) + " takes no list after ':'");

    Layer layer;
    if (!st.names.empty())
        layer = voiceNamed(st.names[0]);
    else if (kw == "noise")
        layer.wave = Wave::White;

    // With step left at 0 all notes start together, as a chord. Count 0 marks a missing count,
    // since an accepted one is at least 1.
    double step = 0, span = 0, jitter = 0;
    int count = 0;
    // Keys special to the keyword are tried before the shared ones in layerKey(). The pitch key of
    // notes must be caught here: layerKey() would accept it, and notes() would then overwrite it
    // without a word.
    for (const auto& [key, value] : st.keys) {
        if (kw == "notes" && key == "step")
            step = number(key, value, 0, kMaxSeconds);
        else if (kw == "notes" && key == "pitch")
            fail("'pitch' comes from the note list in 'notes'");
        else if (kw == "scatter" && key == "count")
            count = int(number(key, value, 1, 1000));
        else if (kw == "scatter" && key == "span")
            span = number(key, value, 0, kMaxSeconds);
        else if (kw == "scatter" && key == "jitter")
            jitter = number(key, value, 0, 60);
        else if (!layerKey(layer, key, value))
            fail("unknown key " + quoted(key) + " in " + quoted(kw));
    }

    const bool noise = isNoise(layer.wave);
    if (noise && (kw == "tone" || kw == "notes"))
        fail(quoted(kw) + " needs a tonal wave (sine, triangle, square, saw); use 'noise' for noise");
    if (!noise && kw == "noise") fail("'noise' needs wave=white, pink or brown");

    if (kw == "notes") {
        notes(st, layer, step);
    } else if (kw == "scatter") {
        if (count == 0) fail("'scatter' needs count=N");
        if (noise && !st.list.empty()) fail("a noise scatter takes no notes");
        scatter(st, layer, count, span, jitter);
    } else {
        add(layer);
    }
}

// Walks the list with a time cursor that rests advance too. With step=0.25 and dur=0.2, "C4*2 -
// E4" puts C4 at 0 for 0.4 s, rests from 0.5 and starts E4 at 0.75, all relative to the layer's
// own start. Step sets the spacing and dur the gate, so notes overlap when dur exceeds step.
void Parser::notes(const Statement& st, const Layer& layer, double step) {
    if (st.list.empty()) fail("'notes' needs a list of notes after ':'");
    double cursor = 0;
    for (std::string_view word : st.list) {
        const auto parts = split(word, '*');
        if (parts.size() > 2) fail(quoted(word) + " has more than one '*'");
        const double beats = parts.size() == 2 ? number("*", parts[1], 0.01, 1000) : 1.0;
        if (parts[0] != "-") {
            Layer note = layer;
            const double hz = pitch(parts[0]);
            note.pitch = {hz, hz};
            note.start = layer.start + cursor;
            note.duration = layer.duration * beats;
            add(note);
        }
        cursor += step * beats;
    }
}

void Parser::scatter(const Statement& st, const Layer& layer, int count, double span, double jitter) {
    std::vector<double> pitches;
    for (std::string_view word : st.list) pitches.push_back(pitch(word));
    // Seeded by the line too, so two scatters of one clip do not fall in step.
    Rng rng(mixBits(recipe_.seed) ^ uint64_t(line_));
    // uniform() stays below 1, so starts fall within the span and jitter only lowers the gain. The
    // draws for a copy have a fixed order, start, gain, then pitch; changing it would change the
    // sound of existing recipes.
    for (int i = 0; i < count; ++i) {
        Layer copy = layer;
        copy.start = layer.start + span * rng.uniform();
        copy.gainDb -= jitter * rng.uniform();
        if (!pitches.empty()) {
            const double hz = pitches[rng.next() % pitches.size()];
            copy.pitch = {hz, hz};
        }
        add(copy);
    }
}

// Every layer enters the recipe here, so the limit covers expanded notes and scatters as well.
void Parser::add(Layer layer) {
    if (recipe_.layers.size() >= kMaxLayers) fail("too many layers (more than " + std::to_string(kMaxLayers) + ")");
    // The layer count stays below the multiplier, so no two pairs of seed and index give the same
    // input: seed 1 with two layers present gives 1000003 + 2 = 1000005.
    layer.seed = mixBits(recipe_.seed * 1000003u + recipe_.layers.size());
    recipe_.layers.push_back(layer);
}

// Returns false for an unknown key instead of failing, so each caller can name its own statement
// in the message; a known key with a bad value still fails here.
bool Parser::layerKey(Layer& layer, std::string_view key, std::string_view value) const {
    if (key == "wave") {
        layer.wave = wave(value);
    } else if (key == "pitch") {
        layer.pitch = sweep(key, value, true);
    } else if (key == "at") {
        layer.start = number(key, value, 0, kMaxSeconds);
    } else if (key == "dur") {
        layer.duration = number(key, value, 0.001, kMaxSeconds);
    } else if (key == "env") {
        const auto e = numbers(key, value, 4);
        if (e[0] < 0 || e[1] < 0 || e[3] < 0 || e[0] > 60 || e[1] > 60 || e[3] > 60)
            fail("'env' times must be between 0 and 60 s");
        if (e[2] < 0 || e[2] > 1) fail("'env' sustain level must be between 0 and 1");
        layer.env = {e[0], e[1], e[2], e[3]};
    } else if (key == "gain") {
        layer.gainDb = number(key, value, -96, 24);
    } else if (key == "lp") {
        layer.lowpass = sweep(key, value, false);
    } else if (key == "hp") {
        layer.highpass = sweep(key, value, false);
    } else if (key == "curve") {
        if (value != "exp" && value != "lin") fail("'curve' is exp or lin, got " + quoted(value));
        layer.curve = value == "exp" ? Curve::Exponential : Curve::Linear;
    } else if (key == "glide") {
        layer.glide = number(key, value, 0.001, kMaxSeconds);
    } else if (key == "vibrato" || key == "tremolo") {
        const auto v = numbers(key, value, 2);
        if (v[0] < 0 || v[0] > 50) fail(quoted(key) + " rate must be between 0 and 50 Hz");
        if (key == "vibrato") {
            if (v[1] < 0 || v[1] > 1200) fail("'vibrato' depth must be between 0 and 1200 cents");
            layer.vibratoRate = v[0], layer.vibratoCents = v[1];
        } else {
            if (v[1] < 0 || v[1] > 1) fail("'tremolo' depth must be between 0 and 1");
            layer.tremoloRate = v[0], layer.tremoloDepth = v[1];
        }
    } else if (key == "detune") {
        layer.detuneCents = number(key, value, 0, 100);
    } else {
        return false;
    }
    return true;
}

const Layer& Parser::voiceNamed(std::string_view name) const {
    const auto it = voices_.find(name);
    if (it == voices_.end()) fail("unknown voice " + quoted(name));
    return it->second;
}

double Parser::number(std::string_view key, std::string_view value, double min, double max) const {
    const auto n = toNumber(value);
    if (!n) fail(quoted(key) + " needs a number, got " + quoted(value));
    if (*n < min || *n > max)
        fail(quoted(key) + " must be between " + shortNumber(min) + " and " + shortNumber(max) + ", got " +
             std::string(value));
    return *n;
}

std::vector<double> Parser::numbers(std::string_view key, std::string_view value, size_t count) const {
    const auto parts = split(value, ',');
    if (parts.size() != count)
        fail(quoted(key) + " needs " + std::to_string(count) + " numbers separated by commas, got " + quoted(value));
    std::vector<double> out;
    for (std::string_view part : parts) {
        const auto n = toNumber(part);
        if (!n) fail(quoted(key) + " needs numbers, got " + quoted(part));
        out.push_back(*n);
    }
    return out;
}

double Parser::pitch(std::string_view text) const {
    const auto hz = parsePitch(text);
    if (!hz) fail(quoted(text) + " is not a note (C4, F#3, Bb2) or a frequency in Hz");
    if (*hz > kMaxHz) fail(quoted(text) + " is above 20000 Hz");
    return *hz;
}

// "800>200" becomes {800, 200}, and a single value gives equal ends. Filter ends other than a lone
// 0 must be at least 1 Hz and pitches are above 0, because an exponential sweep divides by its
// start value.
Sweep Parser::sweep(std::string_view key, std::string_view value, bool isPitch) const {
    if (!isPitch && value == "0") return {};  // filter off
    const auto ends = split(value, '>');
    if (ends.size() > 2) fail(quoted(key) + " takes one value or FROM>TO, got " + quoted(value));
    const auto one = [&](std::string_view v) { return isPitch ? pitch(v) : number(key, v, 1, kMaxHz); };
    const double from = one(ends[0]);
    return {from, ends.size() == 2 ? one(ends[1]) : from};
}

Wave Parser::wave(std::string_view value) const {
    static const std::pair<std::string_view, Wave> kWaves[] = {
        {"sine", Wave::Sine},   {"triangle", Wave::Triangle}, {"square", Wave::Square}, {"saw", Wave::Saw},
        {"white", Wave::White}, {"pink", Wave::Pink},         {"brown", Wave::Brown}};
    for (const auto& [name, w] : kWaves)
        if (name == value) return w;
    fail("unknown wave " + quoted(value) + " (sine, triangle, square, saw, white, pink, brown)");
}

}  // namespace

Recipe parseRecipe(std::string_view text) { return Parser{}.parse(text); }

}  // namespace sfxgen
