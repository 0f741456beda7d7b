// SPDX-License-Identifier: GPL-2.0-or-later
#include "document/EntityDialog.h"

#include "platform/CFormat.h"
#include "platform/Prompts.h"

#include <algorithm>
#include <cmath>

namespace keldo {

namespace {

// The first pair whose key is name ignoring case, as the entity's own lookups take it; -1 none.
int PairIndex(const CEntity& e, std::string_view name) {
    for (int i = 0; i < e.PairCount(); ++i)
        if (EqualsNoCase(e.keys[static_cast<size_t>(i)], name))
            return i;
    return -1;
}

// A key's type where the entity's class defines it; targetname, target and killtarget are the
// usual target keys of classes the definitions do not know.
KeyType TypeOfKey(const ClassDefinition* cls, std::string_view key) {
    // The definition is asked first, so a class that gives "target" some other type overrides the
    // usual meaning of that name.
    if (const KeyDefinition* k = cls ? cls->FindKey(key) : nullptr)
        return k->type;
    if (EqualsNoCase(key, "targetname"))
        return KeyType::TargetSource;
    if (EqualsNoCase(key, "target") || EqualsNoCase(key, "killtarget"))
        return KeyType::TargetDestination;
    return KeyType::String;
}

} // namespace

const KeyField* CEntityDialog::Field(int f) const {
    // The pointer goes into keyFields and is invalid once FillKeyFields has run again.
    return f >= 0 && f < static_cast<int>(keyFields.size()) ? &keyFields[static_cast<size_t>(f)] : nullptr;
}

void CEntityDialog::FillKeyFields() {
    // Cleared ahead of the early returns, so no entity or an unknown class leaves an empty pane
    // and not the previous entity's fields.
    keyFields.clear();
    currentClass = nullptr;
    const CEntity* e = Current();
    if (!e)
        return;
    currentClass = Definitions().Find(e->GetClassname());
    if (!currentClass)
        return;
    for (const KeyDefinition& key : currentClass->keys) {
        // The class name is left to the pair list, where ValueLostFocus also re-sorts the
        // entities; SetKeyValue does not do that.
        if (EqualsNoCase(key.name, "classname"))
            continue;
        KeyField field{&key, false, {}};
        // A pair that exists with an empty value still counts as a value, so the field shows empty
        // text and not the default.
        if (const int i = PairIndex(*e, key.name); i >= 0) {
            field.hasValue = true;
            field.value = ShownValue(*e, i);
        }
        keyFields.push_back(std::move(field));
    }
}

void CEntityDialog::SetKeyValue(int f, const std::string& text) {
    CEntity* e = Current();
    const KeyField* field = Field(f);
    if (!e || !field)
        return;
    const int i = PairIndex(*e, field->Name());
    int keep = currentPair;
    if (text.empty()) {
        if (i < 0)
            return;
        e->RemovePair(i);
        // Keeps the same pair selected as indices shift: with pair 3 selected, removing pair 1
        // gives 2, and removing pair 3 itself gives -1.
        keep = i == keep ? -1 : i < keep ? keep - 1 : keep;
    } else if (i >= 0) {
        e->values[static_cast<size_t>(i)] = StoredValue(field->Name(), text);
    } else {
        e->AddPair(field->Name(), StoredValue(field->Name(), text));
    }
    // This rebuilds keyFields through FillKeyFields, so field must not be used after it.
    FillPairList(keep);
}

bool CEntityDialog::FlagIsSet(int f, int i) const {
    const KeyField* field = Field(f);
    if (!field || i < 0 || i >= static_cast<int>(field->definition->flags.size()))
        return false;
    int bits = 0;
    // Reads the entity's own value, not Shown(), so a default is not counted as set flags.
    ScanInts(field->value, &bits, 1);
    return (bits & field->definition->flags[static_cast<size_t>(i)].bit) != 0;
}

void CEntityDialog::SetFlag(int f, int i, bool on) {
    const KeyField* field = Field(f);
    if (!field || i < 0 || i >= static_cast<int>(field->definition->flags.size()))
        return;
    // Without a value the number is 0, as the game reads a missing key.
    int bits = 0;
    ScanInts(field->value, &bits, 1);
    const int bit = field->definition->flags[static_cast<size_t>(i)].bit;
    // With "5", clearing bit 4 leaves "1". Clearing bit 1 after that gives 0, which is passed on
    // as empty text and so removes the pair.
    bits = on ? bits | bit : bits & ~bit;
    SetKeyValue(f, bits == 0 ? std::string() : FormatInt(bits));
}

void CEntityDialog::ChooseKeyColour(int f, Prompts& prompts) {
    const KeyField* field = Field(f);
    if (!field)
        return;
    const KeyType type = field->definition->type;
    if (type != KeyType::Color255 && type != KeyType::Color1)
        return;
    // "r g b", perhaps with a brightness after them, which is kept.
    const double scale = type == KeyType::Color1 ? 255.0 : 1.0;
    // White in either range: 1.0 for Color1, 255 for Color255. Reading stops at the first number
    // that fails, so the channels after it stay full.
    double rgb[3] = {255 / scale, 255 / scale, 255 / scale};
    TextScanner scan(field->Shown());
    const bool whole = scan.Double(rgb[0]) && scan.Double(rgb[1]) && scan.Double(rgb[2]);
    // The rest is joined on again without a separator, so it has to bring its own leading space.
    // It is dropped when the three channels could not be read.
    const std::string rest = whole ? std::string(scan.Rest()) : std::string();
    // Clamped before rounding, so odd text still gives a channel from 0 to 255. A Color1 value of
    // 0.5 becomes 127.5 and rounds to 128.
    auto channel = [&](double c) { return static_cast<int>(std::lround(std::clamp(c * scale, 0.0, 255.0))); };
    const auto chosen = prompts.ChooseColour(MakeColour(channel(rgb[0]), channel(rgb[1]), channel(rgb[2])));
    if (!chosen)
        return;
    auto text = [&](int c) { return type == KeyType::Color1 ? FormatG(c / 255.0) : FormatInt(c); };
    SetKeyValue(f, text(RedOf(*chosen)) + " " + text(GreenOf(*chosen)) + " " + text(BlueOf(*chosen)) + rest);
}

std::vector<std::string> CEntityDialog::TargetChoices(int f) const {
    const KeyField* field = Field(f);
    std::vector<std::string> names;
    if (!field || !entities)
        return names;
    const KeyType type = field->definition->type;
    if (type != KeyType::TargetSource && type != KeyType::TargetDestination)
        return names;
    // A target is offered the names entities have; a name, the names entities target.
    const KeyType wanted =
        type == KeyType::TargetDestination ? KeyType::TargetSource : KeyType::TargetDestination;
    for (const CEntity& e : *entities) {
        // Looked up for each entity, because the same key can have different types in different
        // classes.
        const ClassDefinition* cls = Definitions().Find(e.GetClassname());
        for (int i = 0; i < e.PairCount(); ++i)
            if (!e.values[static_cast<size_t>(i)].empty() &&
                TypeOfKey(cls, e.keys[static_cast<size_t>(i)]) == wanted)
                names.push_back(e.values[static_cast<size_t>(i)]);
    }
    // std::unique drops only neighbouring duplicates, so the sort must come first: t2, t1, t2
    // becomes t1, t2. Names that differ in case both stay.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

} // namespace keldo
