// SPDX-License-Identifier: GPL-2.0-or-later
#include "exchange/MapFile.h"
#include "exchange/MapNumbers.h"
#include "exchange/MapTokenizer.h"
#include "platform/CFormat.h"

#include <cstdio>

namespace keldo {

namespace {

// What stops the reading: the line and what was expected there.
struct Unreadable {
    int line;
    std::string expected;
};

// The word as a message quotes it: bytes that do not print as hexadecimal escapes, a long
// word cut short.
std::string Quoted(std::string_view word) {
    constexpr size_t kLongest = 24;
    std::string s = "\"";
    for (size_t i = 0; i < word.size() && i < kLongest; ++i) {
        const unsigned char c = static_cast<unsigned char>(word[i]);
        if (c >= 0x20 && c < 0x7f) {
            s += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            s += buf;
        }
    }
    if (word.size() > kLongest)
        s += "...";
    return s + "\"";
}

bool IsPunctuation(std::string_view w) {
    return w == "{" || w == "}" || w == "(" || w == ")" || w == "[" || w == "]";
}

// Reads the whole text or nothing: every block balanced, every face three points of three
// numbers, a texture name and the numbers of its alignment on one line; the first thing out
// of place stops it with the line and what belonged there.
class MapReader {
public:
    explicit MapReader(std::string_view text) : tok_(text) {}

    MapParseResult Parse(std::string_view name) {
        MapParseResult result;
        try {
            if (!tok_.NextToken())
                Fail("\"{\" to open the world entity");
            ExpectWord("{", "\"{\" to open the world entity");
            ReadEntity(result.map.world, tok_.line());
            while (tok_.NextToken()) {
                ExpectWord("{", "\"{\" to open an entity");
                MapEntity& e = result.map.entities.emplace_back();
                ReadEntity(e, tok_.line());
            }
        } catch (const Unreadable& u) {
            result = MapParseResult{};
            result.ok = false;
            result.line = u.line;
            result.message = (name.empty() ? std::string() : std::string(name) + ": ") + "line " +
                             FormatInt(u.line) + ": expected " + u.expected;
        }
        return result;
    }

private:
    [[noreturn]] void Fail(const std::string& expected) {
        const bool atEnd = tok_.token().empty() && !tok_.quoted();
        throw Unreadable{tok_.line(),
                         expected + ", found " +
                             (atEnd ? std::string("the end of the file") : Quoted(tok_.token()))};
    }

    void ExpectWord(std::string_view word, const std::string& expected) {
        if (!tok_.Is(word))
            Fail(expected);
    }

    // The next word, which must be there.
    void Next(const std::string& expected) {
        if (!tok_.NextToken())
            Fail(expected);
    }

    // The next word of a face, which must stand on the face's line, as the compiler reads it.
    void NextOnLine(const std::string& expected) {
        if (!tok_.NextToken())
            Fail(expected);
        if (tok_.line() != faceLine_)
            throw Unreadable{faceLine_, expected + ", found the end of the line"};
    }

    // The current word's quoted text, line breaks left out as the game reads them.
    std::string Unquoted(const std::string& expected) {
        const std::string_view t = tok_.token();
        if (!tok_.quoted())
            Fail(expected);
        if (t.size() < 2 || t.back() != '"')
            Fail("a closing quote");
        std::string out;
        out.reserve(t.size() - 2);
        for (char c : t.substr(1, t.size() - 2))
            if (c != '\r' && c != '\n')
                out.push_back(c);
        return out;
    }

    // Keys and values in quotes, and brushes in braces, up to the closing brace.
    void ReadEntity(MapEntity& entity, int line) {
        entity.line = line;
        const std::string close = "\"}\" to close the entity opened on line " + FormatInt(line);
        for (;;) {
            Next(close);
            if (tok_.Is("}"))
                return;
            if (tok_.Is("{")) {
                ReadBrush(entity.brushes.emplace_back());
                continue;
            }
            std::string key = Unquoted("a quoted key, \"{\" or " + close);
            Next("a quoted value for the key " + Quoted(key));
            std::string value = Unquoted("a quoted value for the key " + Quoted(key));
            entity.pairs.emplace_back(std::move(key), std::move(value));
        }
    }

    void ReadBrush(MapBrush& brush) {
        brush.line = tok_.line();
        const std::string close =
            "\"(\" to start a face or \"}\" to close the brush opened on line " + FormatInt(brush.line);
        Next(close);
        while (!tok_.Is("}")) {
            ExpectWord("(", close);
            ReadFace(brush.faces.emplace_back());
            Next(close);
        }
    }

    // "( x y z ) ( x y z ) ( x y z ) NAME" and an alignment; the current word is the first "(".
    void ReadFace(MapFace& face) {
        face.line = faceLine_ = tok_.line();
        for (int i = 0; i < 3; ++i) {
            if (i > 0) {
                NextOnLine("\"(\" to start the face's point " + FormatInt(i + 1));
                ExpectWord("(", "\"(\" to start the face's point " + FormatInt(i + 1));
            }
            double q[3];
            for (double& c : q)
                c = NextNumber("a number of the face's point " + FormatInt(i + 1));
            NextOnLine("\")\" to end the face's point " + FormatInt(i + 1));
            ExpectWord(")", "\")\" to end the face's point " + FormatInt(i + 1));
            face.points[i] = {q[0], q[2], q[1]}; // Quake's z is the editor's y
        }
        NextOnLine("a texture name");
        if (tok_.quoted() || IsPunctuation(tok_.token()))
            Fail("a texture name");
        face.texture = std::string(tok_.token());
        NextOnLine("the texture's x offset or \"[\"");
        if (tok_.Is("[")) {
            ReadValveAlignment(face);
        } else {
            FaceTexture& t = face.alignment;
            t.xOffset = Number("the texture's x offset or \"[\"");
            t.yOffset = NextNumber("the texture's y offset");
            ReadRotationAndScales(t);
        }
        SkipExtraNumbers(face.line);
    }

    // The current word as a number: all of it, finite.
    double Number(const std::string& expected) {
        double v = 0.0;
        TextScanner scan(tok_.token());
        if (tok_.quoted() || !scan.Double(v) || !scan.Rest().empty())
            Fail(expected);
        return v;
    }

    double NextNumber(const std::string& expected) {
        NextOnLine(expected);
        return Number(expected);
    }

    // "[ ux uy uz uoff ] [ vx vy vz voff ] rotation xscale yscale"; the current word is "[".
    void ReadValveAlignment(MapFace& face) {
        double axes[2][4];
        for (int a = 0; a < 2; ++a) {
            const char* which = a == 0 ? "u" : "v";
            if (a == 1) {
                NextOnLine("\"[\" to start the texture's v axis");
                ExpectWord("[", "\"[\" to start the texture's v axis");
            }
            for (double& c : axes[a])
                c = NextNumber(std::string("a number of the texture's ") + which + " axis");
            NextOnLine(std::string("\"]\" to end the texture's ") + which + " axis");
            ExpectWord("]", std::string("\"]\" to end the texture's ") + which + " axis");
        }
        FaceTexture& t = face.alignment;
        t.form = TextureForm::Valve220;
        t.uAxis = {axes[0][0], axes[0][2], axes[0][1]}; // Quake's z is the editor's y
        t.vAxis = {axes[1][0], axes[1][2], axes[1][1]};
        t.xOffset = axes[0][3];
        t.yOffset = axes[1][3];
        ReadRotationAndScales(t);
    }

    // "rotation xscale yscale", the words after the current one; both forms end so. A scale
    // of 0 is 1, as the compiler takes it.
    void ReadRotationAndScales(FaceTexture& t) {
        auto scale = [](double s) { return s == 0.0 ? 1.0 : s; };
        t.rotation = NextNumber("the texture's rotation");
        t.xScale = scale(NextNumber("the texture's x scale"));
        t.yScale = scale(NextNumber("the texture's y scale"));
    }

    // Numbers other games' editors add after the alignment (surface flags and the like), on
    // the face's own line, are read past.
    void SkipExtraNumbers(int line) {
        for (;;) {
            MapTokenizer ahead = tok_;
            if (!ahead.NextToken() || ahead.line() != line || ahead.quoted())
                return;
            double v = 0.0;
            TextScanner scan(ahead.token());
            if (!scan.Double(v) || !scan.Rest().empty())
                return;
            tok_ = ahead;
        }
    }

    MapTokenizer tok_;
    int faceLine_ = 0; // the line of the face being read
};

} // namespace

MapParseResult ParseMapText(std::string_view text, std::string_view name) {
    return MapReader(text).Parse(name);
}

} // namespace keldo
