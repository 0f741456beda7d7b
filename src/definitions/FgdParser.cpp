// SPDX-License-Identifier: GPL-2.0-or-later
#include "definitions/FgdParser.h"

#include "definitions/FgdTokenizer.h"
#include "platform/CFormat.h"

#include <algorithm>
#include <deque>
#include <set>

namespace keldo {

namespace {

// A file this broken is not worth reading on: its messages would only repeat.
constexpr int kMaxErrorsPerFile = 100;

using Kind = FgdToken::Kind;

// A token as a message names it.
std::string Describe(const FgdToken& t) {
    // The quoting shows what kind of token was met: a declaration regains the @ that the tokenizer
    // removed, and a string stands in double quotes.
    switch (t.kind) {
    case Kind::End:
        return "the end of the file";
    case Kind::Declaration:
        return "'@" + t.text + "'";
    case Kind::String: {
        // Cut to 30 characters with newlines turned to blanks, so a string running over several
        // lines still gives a message of one line.
        std::string shown = t.text.substr(0, 30);
        std::replace(shown.begin(), shown.end(), '\n', ' ');
        return "\"" + shown + (t.text.size() > 30 ? "...\"" : "\"");
    }
    default:
        return "'" + t.text.substr(0, 30) + "'";
    }
}

// The number has to use up the whole word, so 16x is refused; a quoted "16" is refused too,
// because its kind is String.
bool ParseNumber(const FgdToken& t, double& out) {
    TextScanner scan(t.text);
    return t.kind == Kind::Word && scan.Double(out) && scan.Rest().empty();
}

bool ParseWholeNumber(const std::string& text, int& out) {
    TextScanner scan(text);
    return scan.Int(out) && scan.Rest().empty();
}

// Recursive descent over the tokens: Run finds the declarations, ParseClass reads a class header
// through ParseProperty and its body through ParseKeys, ParseKey and ParseList. Methods inspect
// with Look and consume with Take. After an error each level skips to a token its caller can go on
// from. Once gaveUp_ is set, Look reports the end of the file, which unwinds the loops without
// tests of their own.
class Parser {
public:
    // file and messages are kept by reference and must outlive the parser.
    Parser(std::string_view text, const std::string& file, FgdMessages& messages)
        : tokens_(text), file_(file), messages_(messages) {}

    // Each pass takes at least one token or gives up, so the loop ends. A run of stray tokens
    // gives one error, since all of it is dropped together.
    std::vector<FgdDeclaration> Run() {
        while (Look().kind != Kind::End && !gaveUp_) {
            if (Look().kind == Kind::Declaration) {
                ParseDeclaration();
            } else {
                Error(Look().line, "expected a declaration such as @PointClass, found " + Describe(Look()));
                SkipToDeclaration();
            }
        }
        // Checked after the loop because an unclosed string swallows the rest of the text: the
        // parser sees an ordinary String and then the end, and the tokenizer alone knows where it
        // was opened.
        if (tokens_.unterminatedLine > 0 && !gaveUp_)
            Error(tokens_.unterminatedLine, "the string opened on this line is not closed");
        return std::move(out_);
    }

private:
    // Token k places ahead (0: the next one).
    const FgdToken& Look(size_t k = 0) {
        // A default token is also what the tokenizer returns when the text is used up, so giving
        // up looks like the end of the file.
        static const FgdToken end;
        if (gaveUp_)
            return end;
        // Adding to the back of a deque leaves references from earlier Look calls valid. Take
        // removes the front token, so a reference to it must not be used after that.
        while (ahead_.size() <= k)
            ahead_.push_back(tokens_.Next());
        return ahead_[k];
    }
    FgdToken Take() {
        if (gaveUp_)
            return {};
        // Makes sure ahead_ holds a token before front() is used.
        Look();
        FgdToken t = std::move(ahead_.front());
        ahead_.pop_front();
        return t;
    }
    // Leaves a token that does not match in place, so callers can try optional parts one after
    // another.
    bool TakeIf(char punct) {
        if (!Look().Is(punct))
            return false;
        Take();
        return true;
    }
    // Whether the next tokens start a key: a name and "(".
    bool AtKeyStart(size_t k = 0) { return Look(k).kind == Kind::Word && Look(k + 1).Is('('); }

    SourceLocation At(int line) const { return {file_, line}; }
    void Error(int line, std::string text) {
        // While the loops unwind they meet a false end of file and would report brackets as
        // unclosed; those errors are dropped here.
        if (gaveUp_)
            return;
        messages_.Error(At(line), std::move(text));
        // The 100th error is followed by the closing message, which goes to messages_ directly and
        // is not counted in errors_. Warnings do not count towards the limit.
        if (++errors_ >= kMaxErrorsPerFile) {
            messages_.Error(At(line), "too many errors; the rest of the file is not read");
            gaveUp_ = true;
        }
    }
    void Warning(int line, std::string text) { messages_.Warning(At(line), std::move(text)); }

    void SkipToDeclaration() {
        // The declaration itself stays unread for Run to start on.
        while (Look().kind != Kind::End && Look().kind != Kind::Declaration)
            Take();
    }
    // Skips the rest of a broken key: to the next key, the list's end or the next declaration.
    void SkipKey() {
        // The token it stops at stays unread for ParseKeys. With foo bar(string) it drops foo and
        // stops at bar, the word that has the "(" after it.
        while (Look().kind != Kind::End && Look().kind != Kind::Declaration && !Look().Is(']') &&
               !AtKeyStart())
            Take();
    }

    // A quoted text, and the strings joined to it with "+".
    std::string ReadText() {
        std::string text = Take().text;
        // The string is looked for before the "+" is taken, so a "+" with nothing to join stays
        // for the caller to report. "ab" + "cd" gives abcd, with nothing in between.
        while (Look().Is('+') && Look(1).kind == Kind::String) {
            Take();
            text += Take().text;
        }
        return text;
    }

    void ParseDeclaration() {
        const FgdToken d = Take();
        // Compared in lower case, while d.text keeps the spelling for messages.
        const std::string what = LowerCase(d.text);
        if (what == "include") {
            if (Look().kind != Kind::String) {
                Error(d.line, "expected a quoted file name after @include, found " + Describe(Look()));
                SkipToDeclaration();
                return;
            }
            // Records the name at its place among the classes; nothing is opened here.
            FgdDeclaration inc;
            inc.kind = FgdDeclaration::Kind::Include;
            inc.includeName = Take().text;
            inc.where = At(d.line);
            out_.push_back(std::move(inc));
        } else if (what == "baseclass" || what == "pointclass" || what == "solidclass") {
            ParseClass(what == "baseclass"    ? ClassKind::Base
                       : what == "pointclass" ? ClassKind::Point
                                              : ClassKind::Solid,
                       d);
        } else {
            Warning(d.line, "@" + d.text + " is not an entity class; skipped");
            SkipToDeclaration();
        }
    }

    // A class is added to out_ only after its name has been read: an error before that drops it,
    // while a later one leaves it with whatever was read.
    void ParseClass(ClassKind kind, const FgdToken& d) {
        FgdDeclaration decl;
        ClassDefinition& cls = decl.cls;
        cls.kind = kind;
        cls.where = decl.where = At(d.line);
        // Every word before the "=" is a property, with or without parentheses. The end of the
        // file is not a word, so it leaves the loop through the error.
        while (!TakeIf('=')) {
            if (Look().kind != Kind::Word) {
                Error(Look().line,
                      "expected '=' and the class name after @" + d.text + ", found " + Describe(Look()));
                SkipToDeclaration();
                return;
            }
            const FgdToken property = Take();
            ParseProperty(cls, property);
        }
        if (Look().kind != Kind::Word && Look().kind != Kind::String) {
            Error(Look().line, "expected the class name after '=', found " + Describe(Look()));
            SkipToDeclaration();
            return;
        }
        cls.name = Take().text;
        if (TakeIf(':')) {
            if (Look().kind == Kind::String)
                cls.description = ReadText();
            else
                Error(Look().line,
                      "expected the quoted description of class " + cls.name + ", found " + Describe(Look()));
        }
        if (Look().Is('['))
            ParseKeys(cls);
        // Reports the first leftover token; the skip below drops the others silently.
        if (Look().kind != Kind::End && Look().kind != Kind::Declaration)
            Error(Look().line, "unexpected " + Describe(Look()) + " after class " + cls.name);
        SkipToDeclaration();
        out_.push_back(std::move(decl));
    }

    // The tokens between a property's parentheses; an unclosed one ends at the next
    // declaration, with an error.
    std::vector<FgdToken> ReadArguments(const FgdToken& property) {
        std::vector<FgdToken> args;
        // The line of the "(" is kept because a missing ")" may be noticed many lines later.
        const int open = Take().line;
        // Inner parentheses stay among the arguments and the outermost ")" ends them: (a (b) c)
        // gives a ( b ) c, with depth going 1, 2, 1, 0.
        int depth = 1;
        while (true) {
            if (Look().kind == Kind::End || Look().kind == Kind::Declaration) {
                Error(open, "the '(' of " + property.text + "(...) is not closed");
                return args;
            }
            if (Look().Is('('))
                ++depth;
            if (Look().Is(')') && --depth == 0) {
                Take();
                return args;
            }
            args.push_back(Take());
        }
    }

    // Numbers separated by commas into groups: size(-16 -16 -24, 16 16 32) gives two of three.
    bool NumberGroups(const std::vector<FgdToken>& args, std::vector<std::vector<double>>& groups) {
        // There is at least one group, possibly empty, and a trailing comma adds an empty one, so
        // callers have to check the size of each group.
        groups.assign(1, {});
        for (const FgdToken& t : args) {
            double v = 0;
            if (t.Is(','))
                groups.emplace_back();
            else if (ParseNumber(t, v))
                groups.back().push_back(v);
            else
                return false;
        }
        return true;
    }

    void ParseProperty(ClassDefinition& cls, const FgdToken& property) {
        // Stays empty for a property without parentheses: base then adds nothing, size and color
        // report an error, and other properties are kept by name.
        std::vector<FgdToken> args;
        if (Look().Is('('))
            args = ReadArguments(property);
        const std::string name = LowerCase(property.text);
        std::vector<std::vector<double>> groups;
        if (name == "base") {
            // Commas are punctuation and drop out here. A second base(...) adds to the list rather
            // than replacing it.
            for (const FgdToken& t : args)
                if (t.kind == Kind::Word || t.kind == Kind::String)
                    cls.bases.push_back(t.text);
        } else if (name == "size") {
            const bool ok = NumberGroups(args, groups);
            // Three numbers are the full extents of a box centred on the origin: size(32 32 64)
            // gives -16 -16 -32 to 16 16 32.
            if (ok && groups.size() == 1 && groups[0].size() == 3) {
                const Vector3 half{groups[0][0] / 2, groups[0][1] / 2, groups[0][2] / 2};
                cls.size = ClassSize{-half, half};
            } else if (ok && groups.size() == 2 && groups[0].size() == 3 && groups[1].size() == 3) {
                const Vector3 a{groups[0][0], groups[0][1], groups[0][2]};
                const Vector3 b{groups[1][0], groups[1][1], groups[1][2]};
                // Sorts each axis separately, so mins never exceeds maxs: size(16 -16 0, -16 16
                // 32) gives -16 -16 0 to 16 16 32.
                cls.size = ClassSize{{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)},
                                     {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}};
            } else {
                Error(property.line,
                      "size(...) takes three numbers or two groups of three separated by a comma");
            }
        } else if (name == "color") {
            if (NumberGroups(args, groups) && groups.size() == 1 && groups[0].size() == 3) {
                int c[3];
                // Clamps, then rounds by adding a half before the cast: 127.5 becomes 128, 300
                // becomes 255, and 255.5 is cut to 255.
                for (int i = 0; i < 3; ++i)
                    c[i] = static_cast<int>(std::clamp(groups[0][static_cast<size_t>(i)], 0.0, 255.0) + 0.5);
                cls.colour = MakeColour(c[0], c[1], c[2]);
            } else {
                Error(property.line, "color(...) takes three numbers from 0 to 255");
            }
        } else {
            ClassProperty kept{property.text, {}};
            for (const FgdToken& t : args) {
                if (!kept.arguments.empty())
                    kept.arguments += ' ';
                // The tokenizer removed the quotes, so they are put back to keep strings apart
                // from words.
                kept.arguments += t.kind == Kind::String ? "\"" + t.text + "\"" : t.text;
            }
            cls.properties.push_back(std::move(kept));
        }
    }

    void ParseKeys(ClassDefinition& cls) {
        const int open = Take().line;
        while (!TakeIf(']')) {
            if (Look().kind == Kind::End || Look().kind == Kind::Declaration) {
                Error(open, "the '[' of class " + cls.name + " is not closed with ']'");
                return;
            }
            if (!AtKeyStart()) {
                Error(Look().line, "expected a key such as name(string) in class " + cls.name + ", found " +
                                       Describe(Look()));
                Take();
                // Goes on at the next key or the end of the list, so a run of bad tokens gives one
                // error.
                SkipKey();
                continue;
            }
            KeyDefinition key;
            // On failure ParseKey has already taken the name and "(" and skipped the rest, so the
            // loop moves forward.
            if (!ParseKey(cls, key))
                continue;
            // Compares names as FindKey does, so the class holds no two keys that FindKey could
            // not tell apart. The later key takes over the earlier one's position.
            auto same = std::find_if(cls.keys.begin(), cls.keys.end(),
                                     [&](const KeyDefinition& k) { return EqualsNoCase(k.name, key.name); });
            if (same != cls.keys.end()) {
                // Issued before the move, while the first declaration's line and the new key's
                // name can still be read.
                Warning(key.where.line, "key " + key.name + " of class " + cls.name +
                                            " is declared again (first on line " +
                                            FormatInt(same->where.line) + "); the later one is used");
                *same = std::move(key);
            } else {
                cls.keys.push_back(std::move(key));
            }
        }
    }

    // name(type) [readonly] : "label" : default : "description" [= [ list ]]
    bool ParseKey(const ClassDefinition& cls, KeyDefinition& key) {
        // ParseKeys has checked with AtKeyStart that the next two tokens are a word and "(".
        const FgdToken name = Take();
        key.name = name.text;
        key.where = At(name.line);
        Take(); // "("
        if (Look().kind != Kind::Word || !Look(1).Is(')')) {
            Error(name.line, "expected the type of key " + key.name + " and ')', found " + Describe(Look()));
            SkipKey();
            return false;
        }
        key.typeName = LowerCase(Take().text);
        Take(); // ")"
        key.type = KeyTypeFromName(key.typeName);
        // insert reports true the first time a name is added, so an unknown type gives one warning
        // per file, at its first key.
        if (key.type == KeyType::Other && unknownTypes_.insert(key.typeName).second)
            Warning(name.line,
                    "key type " + key.typeName + " is not known to the editor; its keys are edited as text");
        // Modifiers such as readonly or report stand before the label.
        while (Look().kind == Kind::Word && !AtKeyStart() && Look().line == name.line)
            Take();

        // The parts go by position and may be empty: name(string) : : 5 sets the default and
        // leaves the label empty.
        if (TakeIf(':')) {
            if (Look().kind == Kind::String)
                key.label = ReadText();
            if (TakeIf(':')) {
                // A default may be quoted or a bare word such as -1. When it is left out, the
                // AtKeyStart test keeps the name of the next key from being taken for it.
                if (Look().kind == Kind::String)
                    key.defaultValue = ReadText();
                else if (Look().kind == Kind::Word && !AtKeyStart())
                    key.defaultValue = Take().text;
                if (TakeIf(':') && Look().kind == Kind::String)
                    key.description = ReadText();
            }
        }
        if (TakeIf('=')) {
            if (!Look().Is('[')) {
                Error(Look().line,
                      "expected '[' and the list of key " + key.name + ", found " + Describe(Look()));
                // The name and type were read, so the key is kept, without its list.
                SkipKey();
                return true;
            }
            ParseList(cls, key);
        } else if (key.type == KeyType::Choices || key.type == KeyType::Flags) {
            Warning(name.line, "key " + key.name + " of class " + cls.name + " has no list of " +
                                   (key.type == KeyType::Flags ? "flags" : "choices"));
        }
        // A token that can follow a key is left for ParseKeys. Other tokens are reported and
        // skipped, but the key is kept.
        if (Look().kind != Kind::End && Look().kind != Kind::Declaration && !Look().Is(']') &&
            !AtKeyStart()) {
            Error(Look().line, "unexpected " + Describe(Look()) + " after key " + key.name);
            SkipKey();
        }
        return true;
    }

    // value : "label" [: default [: "description"]], one item a line.
    void ParseList(const ClassDefinition& cls, KeyDefinition& key) {
        const int open = Take().line;
        while (!TakeIf(']')) {
            if (Look().kind == Kind::End || Look().kind == Kind::Declaration) {
                Error(open, "the '[' of the list of key " + key.name + " in class " + cls.name +
                                " is not closed with ']'");
                return;
            }
            if ((Look().kind != Kind::Word && Look().kind != Kind::String) || !Look(1).Is(':')) {
                Error(Look().line, "expected value : \"label\" in the list of key " + key.name + ", found " +
                                       Describe(Look()));
                // Drops the rest of the bad item's line. The first token is taken unconditionally,
                // so the list always moves on.
                const int line = Take().line;
                while (Look().line == line && Look().kind != Kind::End && !Look().Is(']'))
                    Take();
                continue;
            }
            const FgdToken value = Take();
            Take(); // ":"
            std::string label;
            // A bare word followed by ":" is the next item's value, not a label: in 1 : 2 : "b"
            // the first item gets an empty label and 2 starts the second.
            if (Look().kind == Kind::String || (Look().kind == Kind::Word && !Look(1).Is(':')))
                label = Look().kind == Kind::String ? ReadText() : Take().text;
            std::string onByDefault, description;
            if (TakeIf(':')) {
                if (Look().kind == Kind::Word || Look().kind == Kind::String)
                    onByDefault = Take().text;
                if (TakeIf(':') && Look().kind == Kind::String)
                    description = ReadText();
            }
            // The default and description are read for choices too, so that the item is fully
            // consumed, but they are stored for flags alone.
            if (key.type != KeyType::Flags) {
                key.choices.push_back({value.text, label});
                continue;
            }
            int bit = 0;
            // An item with a bad value is left out, and the rest of the list is still read.
            if (!ParseWholeNumber(value.text, bit) || bit <= 0) {
                Error(value.line,
                      "flag value " + value.text + " of key " + key.name + " is not a positive number");
                continue;
            }
            // A single bit shares nothing with the number below it: 4 & 3 is 0, but 6 & 5 is 4 and
            // draws the warning. The flag is kept with its whole value.
            if ((bit & (bit - 1)) != 0)
                Warning(value.line,
                        "flag value " + value.text + " of key " + key.name + " is more than one bit");
            int on = 0;
            // The result is not checked, so a default that is not a number gives no message; 1
            // turns the flag on.
            ParseWholeNumber(onByDefault, on);
            key.flags.push_back({bit, label, on != 0, description});
        }
    }

    FgdTokenizer tokens_;
    // Tokens read ahead but not yet taken, the next one in front.
    std::deque<FgdToken> ahead_;
    const std::string& file_;
    FgdMessages& messages_;
    std::vector<FgdDeclaration> out_;
    std::set<std::string> unknownTypes_;
    int errors_ = 0;
    // Never cleared once set; Look and Take then return end tokens whatever ahead_ still holds.
    bool gaveUp_ = false;
};

} // namespace

std::vector<FgdDeclaration> ParseFgd(std::string_view text, const std::string& file, FgdMessages& messages) {
    // The temporary parser lives until Run has returned, and so do the arguments it refers to.
    return Parser(text, file, messages).Run();
}

} // namespace keldo
