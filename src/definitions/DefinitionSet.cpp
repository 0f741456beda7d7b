// SPDX-License-Identifier: GPL-2.0-or-later
#include "definitions/DefinitionSet.h"

#include "platform/CFormat.h"

#include <algorithm>
#include <deque>
#include <utility>

namespace keldo {

namespace {

// Inheritance is resolved on pointers to the declared keys; a file whose classes would inherit
// more than this many keys in all is refused beyond that point rather than exhausting memory.
constexpr size_t kInheritedKeyBudget = 200'000;

std::string Where(const SourceLocation& at) {
    return at.file + ":" + FormatInt(at.line);
}

// What a class ends up with once its bases are taken in.
struct Resolved {
    // These point into the declared classes or into the deque of merged keys; neither may move its
    // elements until Resolve has copied the keys out.
    std::vector<const KeyDefinition*> keys;
    std::optional<ClassSize> size;
    std::optional<Colour> colour;
};

// Adds keys after those already there; a key already there is replaced in its place, and flags
// keys merge their bits into a new key kept in merged.
class KeyMerger {
public:
    // index_ starts empty and is filled by Add alone, so into must have no keys yet: keys already
    // there would not be found as duplicates.
    KeyMerger(Resolved& into, std::deque<KeyDefinition>& merged) : into_(into), merged_(merged) {}
    void Add(const KeyDefinition* key) {
        // Names are compared in lower case, so "Angle" replaces "angle". The size passed is the
        // position the key will take if it is new.
        auto [it, added] = index_.emplace(LowerCase(key->name), into_.keys.size());
        if (added) {
            into_.keys.push_back(key);
            return;
        }
        const KeyDefinition* old = into_.keys[it->second];
        if (old->type != KeyType::Flags || key->type != KeyType::Flags) {
            into_.keys[it->second] = key;
            return;
        }
        // A deque keeps its elements in place as it grows, so the pointers to earlier merged keys
        // stay good; a vector would break them. The new key supplies everything but the flags. Old
        // bits 1 and 2 met by new bits 2 and 4 give 1, the new 2, and 4.
        KeyDefinition& both = merged_.emplace_back(*key);
        both.flags = old->flags;
        for (const KeyFlag& f : key->flags) {
            auto same = std::find_if(both.flags.begin(), both.flags.end(),
                                     [&](const KeyFlag& g) { return g.bit == f.bit; });
            if (same != both.flags.end())
                *same = f;
            else
                both.flags.push_back(f);
        }
        into_.keys[it->second] = &both;
    }

private:
    Resolved& into_;
    std::deque<KeyDefinition>& merged_;
    std::unordered_map<std::string, size_t> index_;
};

// The pairs a new entity starts with: its class name, an origin for point classes, and every
// flags key whose flags are on by default.
ClassRow NewEntityRow(const ClassDefinition& cls) {
    ClassRow row;
    row.pairs.emplace_back("classname", cls.name);
    if (cls.kind == ClassKind::Point) {
        const KeyDefinition* origin = cls.FindKey("origin");
        row.pairs.emplace_back("origin",
                               origin && !origin->defaultValue.empty() ? origin->defaultValue : "1 1 1");
    }
    for (const KeyDefinition& key : cls.keys) {
        if (key.type != KeyType::Flags)
            continue;
        // Flags 1 and 4 on and 2 off give "5". A key with no flag on by default gets no pair at
        // all.
        int bits = 0;
        for (const KeyFlag& f : key.flags)
            if (f.onByDefault)
                bits |= f.bit;
        if (bits != 0)
            row.pairs.emplace_back(key.name, FormatInt(bits));
    }
    return row;
}

} // namespace

// Works in three passes: one class per name, then each class's keys, size and colour gathered from
// its bases, then copies of all but the base classes into the set. Problems go to messages and
// never stop it.
DefinitionSet DefinitionSet::Resolve(std::vector<ClassDefinition> declared, FgdMessages& messages) {
    // One class per name, the later replacing the earlier in its place.
    std::vector<ClassDefinition> all;
    std::unordered_map<std::string, size_t> byName;
    for (ClassDefinition& cls : declared) {
        // Names must match exactly here, so "Light" and "light" remain two classes. Replacing in
        // place keeps the positions stored in byName right.
        auto [it, added] = byName.emplace(cls.name, all.size());
        if (added) {
            all.push_back(std::move(cls));
            continue;
        }
        messages.Warning(cls.where, "class " + cls.name + " is defined again (first at " +
                                        Where(all[it->second].where) + "); the later definition is used");
        all[it->second] = std::move(cls);
    }
    // emplace leaves an existing entry alone, so among names that differ only in case the first
    // one answers. findBase comes here only when no name matches exactly.
    std::unordered_map<std::string, size_t> byFolded;
    for (size_t i = 0; i < all.size(); ++i)
        byFolded.emplace(LowerCase(all[i].name), i);
    auto findBase = [&](const std::string& name) -> const size_t* {
        if (auto it = byName.find(name); it != byName.end())
            return &it->second;
        if (auto it = byFolded.find(LowerCase(name)); it != byFolded.end())
            return &it->second;
        return nullptr;
    };

    // Depth first over the bases, without recursion: a class is resolved once all its bases are.
    enum class State { Unvisited, Active, Done };
    // Active marks a class that is on the stack, so meeting an Active base means a cycle. From
    // here on all must not change, since resolved keeps pointers to its keys.
    std::vector<State> state(all.size(), State::Unvisited);
    std::vector<Resolved> resolved(all.size());
    std::deque<KeyDefinition> merged;
    size_t inheritedKeys = 0;
    bool overBudget = false;
    struct Frame {
        size_t cls;
        size_t nextBase;
    };
    std::vector<Frame> stack;
    for (size_t start = 0; start < all.size(); ++start) {
        if (state[start] != State::Unvisited)
            continue;
        state[start] = State::Active;
        stack.push_back({start, 0});
        while (!stack.empty()) {
            Frame& top = stack.back();
            const ClassDefinition& cls = all[top.cls];
            if (top.nextBase < cls.bases.size()) {
                // nextBase is advanced before the push below, which may move the frames and leave
                // top dangling; that is also why the loop goes straight on after it.
                const std::string& baseName = cls.bases[top.nextBase++];
                const size_t* base = findBase(baseName);
                if (!base)
                    messages.Warning(cls.where,
                                     "class " + cls.name + ": base class " + baseName + " is not defined");
                else if (state[*base] == State::Active)
                    messages.Warning(cls.where, "class " + cls.name + ": base class " + baseName +
                                                    " inherits from " + cls.name + " itself; not taken in");
                else if (state[*base] == State::Unvisited) {
                    state[*base] = State::Active;
                    stack.push_back({*base, 0});
                }
                continue;
            }
            Resolved& r = resolved[top.cls];
            KeyMerger merge(r, merged);
            for (const std::string& baseName : cls.bases) {
                const size_t* base = findBase(baseName);
                // A base not Done here is part of a cycle that was reported above. If A and B name
                // each other and A comes first, B is finished without A's keys, and A then takes
                // in B's.
                if (!base || state[*base] != State::Done)
                    continue;
                const Resolved& from = resolved[*base];
                // The count runs over all classes and includes keys that a merge then replaces:
                // three bases of 100 keys cost 300 even when the names repeat. A base refused here
                // gives no size or colour either.
                if (inheritedKeys + from.keys.size() > kInheritedKeyBudget) {
                    if (!overBudget)
                        messages.Error(cls.where, "the classes inherit too many keys; from class " +
                                                      cls.name + " on, classes keep only their own keys");
                    overBudget = true;
                    continue;
                }
                inheritedKeys += from.keys.size();
                for (const KeyDefinition* key : from.keys)
                    merge.Add(key);
                // Later bases win over earlier ones, as with the keys, and the class's own values,
                // applied last, win over them all.
                if (from.size)
                    r.size = from.size;
                if (from.colour)
                    r.colour = from.colour;
            }
            for (const KeyDefinition& key : cls.keys)
                merge.Add(&key);
            if (cls.size)
                r.size = cls.size;
            if (cls.colour)
                r.colour = cls.colour;
            state[top.cls] = State::Done;
            stack.pop_back();
        }
    }

    DefinitionSet set;
    for (size_t i = 0; i < all.size(); ++i) {
        set.declaredKeys_ += static_cast<int>(all[i].keys.size());
        // A base class lives on only through the classes that inherit from it: it is counted, and
        // so are its keys, but Find will not know it.
        if (all[i].kind == ClassKind::Base) {
            ++set.baseCount_;
            continue;
        }
        ClassDefinition cls;
        cls.kind = all[i].kind;
        cls.name = all[i].name;
        cls.description = all[i].description;
        cls.bases = all[i].bases;
        cls.properties = all[i].properties;
        cls.where = all[i].where;
        // Copied by value, because the declared classes and the merged keys are gone once this
        // function returns.
        for (const KeyDefinition* key : resolved[i].keys)
            cls.keys.push_back(*key);
        // Bits gathered from several bases are shown in the order of their values.
        for (KeyDefinition& key : cls.keys)
            std::stable_sort(key.flags.begin(), key.flags.end(),
                             [](const KeyFlag& a, const KeyFlag& b) { return a.bit < b.bit; });
        cls.size = resolved[i].size;
        cls.colour = resolved[i].colour;
        // Comes last because it reads the kind, name and finished keys of cls.
        cls.newEntity = NewEntityRow(cls);
        set.classes_.push_back(std::move(cls));
    }
    set.Index();
    return set;
}

// Must run after any change to classes_, or Find answers from old positions. Positions rather than
// pointers are kept, so the maps still hold after the set is moved. For a repeated name the first
// class stays.
void DefinitionSet::Index() {
    exact_.clear();
    folded_.clear();
    pointCount_ = 0;
    for (size_t i = 0; i < classes_.size(); ++i) {
        exact_.emplace(classes_[i].name, i);
        folded_.emplace(LowerCase(classes_[i].name), i);
        pointCount_ += classes_[i].kind == ClassKind::Point;
    }
}

bool DefinitionSet::IsBuiltIn() const {
    // Identity, not content, decides: an equal copy of the table is not built in.
    return this == &BuiltInDefinitions();
}

// An exact match goes first, so of "Light" and "light" each finds its own, while "LIGHT" finds
// whichever stands first. The pointer leads into classes_ and is good only as long as the set.
const ClassDefinition* DefinitionSet::Find(std::string_view classname) const {
    if (auto it = exact_.find(std::string(classname)); it != exact_.end())
        return &classes_[it->second];
    if (auto it = folded_.find(LowerCase(classname)); it != folded_.end())
        return &classes_[it->second];
    return nullptr;
}

} // namespace keldo
