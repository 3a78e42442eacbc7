#pragma once

#include <wx/string.h>

// Listing variants a device model speaks.
enum ListingVariantCode
{
    ListingChallengeLogin = 0,
    ListingBasicLogin = 1,
    ListingShareFolder = 2,
    ListingNone = 3,
};

// What each device model can do, decided by its announced model name
// (compared exactly: case and spaces count). The one table of models.
class DeviceModels
{
public:
    // The model name every device found by LOOK discovery gets.
    static const char* const LegacyModel;

    // Whether the table has a row for `model`.
    static bool IsKnown(const wxString& model);

    // Model names as UTF-8 text; null counts as an absent name.
    static bool CanListShares(const char* model);
    static int ListingVariant(const char* model);
    static bool CanWakeOnLan(const char* model);

    // The class stored as VelDevice::ModelFamily; `current` is kept where the
    // table leaves the class unchanged.
    static int ModelClass(const wxString& model, int current = 0);

    // The code stored as VelDevice::ModelCode; `current` is kept for names
    // the table does not code.
    static int ModelCode(const wxString& model, int current);

    // Whether the configuration window's web link points at "/nas.admin/".
    static bool HasAdminPath(int modelClass) { return modelClass == AdminPathClass; }
    // Whether the volumes of a model take no protocol choice.
    static bool HasFixedProtocol(int modelCode) { return modelCode == FixedProtocolCode; }

private:
    static constexpr int AdminPathClass = 2;
    static constexpr int FixedProtocolCode = 1;
};
