#pragma once

// A device's share-list status (VelDevice::ShareListStatus), and the result
// codes a listing job reports (900 and 904 to 907). Jobs may deliver further
// codes, which are stored as they come.
enum ShareListCode
{
    ShareListParsed = 900,          // the list was obtained
    ShareListEmpty = 901,           // ... and holds no usable share
    ShareListRequested = 902,       // a listing job runs
    ShareListChallengeFailed = 904, // no challenge from the device
    ShareListSidFailed = 905,       // the login was not accepted
    ShareListRequestFailed = 906,   // the list could not be fetched
    ShareListNoAddress = 907,       // the device has no address
    ShareListUnavailable = 908,     // the model has no share list
    ShareListWeakerLogin = 909,     // the login asked for was weaker than before: not answered
};
