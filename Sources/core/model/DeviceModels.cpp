/*
 * Keeps the single table of device models and answers every per-model question by looking the
 * announced name up in it. A name outside the table gets otherModel, so every query has an answer.
 * The Unchanged sentinel in the code and class columns tells ModelCode and ModelClass to return
 * the caller's current value instead.
 */
#include "core/model/DeviceModels.h"

#include <cstring>

namespace
{
// Lies outside every code and class in the table, so it cannot be mistaken for one.
constexpr int Unchanged = -1;

struct ModelRow
{
    const char* name;
    bool listsShares;
    int variant;
    int code;
    int modelClass;
    bool wakeable;
};

const ModelRow models[] = {
    {"SK", true, ListingShareFolder, 1, 2, false},
    {"SK mini", false, ListingNone, 0, 1, false},
    {"Torvik Duo", true, ListingChallengeLogin, 3, 1, false},
    {"Torvik Quint", true, ListingChallengeLogin, 6, 1, true},
    {"Stordeck Tower", false, ListingNone, 2, 1, false},
    {"KelvoAtrium", false, ListingNone, 7, 0, false},
    {"Orin Network", true, ListingChallengeLogin, 4, 0, true},
    {"Tower Network", true, ListingChallengeLogin, 5, 0, true},
    {"KelvoCloister", false, ListingBasicLogin, Unchanged, 0, false},
    {"Stordeck", false, ListingNone, 8, Unchanged, false},
};

// Any name outside the table.
const ModelRow otherModel = {"", false, ListingNone, Unchanged, 0, false};

// A linear search by exact byte comparison, so "torvik duo" or a name with a trailing space finds
// no row.
const ModelRow& Find(const char* model)
{
    if (model)
    {
        for (const ModelRow& row : models)
        {
            if (std::strcmp(row.name, model) == 0)
                return row;
        }
    }
    return otherModel;
}

const ModelRow& Find(const wxString& model)
{
    // The UTF-8 buffer lives until the call returns, and the result refers to static rows, not to
    // that buffer.
    return Find(model.utf8_str().data());
}
} // namespace

const char* const DeviceModels::LegacyModel = "Stordeck";

bool DeviceModels::IsKnown(const wxString& model)
{
    // Compared by address: otherModel's empty name is not in the table, so an empty model is
    // unknown.
    return &Find(model) != &otherModel;
}

bool DeviceModels::CanListShares(const char* model)
{
    return Find(model).listsShares;
}

int DeviceModels::ListingVariant(const char* model)
{
    return Find(model).variant;
}

bool DeviceModels::CanWakeOnLan(const char* model)
{
    return Find(model).wakeable;
}

int DeviceModels::ModelClass(const wxString& model, int current)
{
    const int modelClass = Find(model).modelClass;
    // Example: "Stordeck" has class Unchanged, so ModelClass("Stordeck", 2) returns 2, while an
    // unknown name gives 0.
    return modelClass == Unchanged ? current : modelClass;
}

int DeviceModels::ModelCode(const wxString& model, int current)
{
    const int code = Find(model).code;
    // Example: "KelvoCloister" has code Unchanged, so its current code is kept, as it is for every
    // unknown name.
    return code == Unchanged ? current : code;
}
