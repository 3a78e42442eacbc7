#pragma once

// Where a device's saved account may go when its MAC address is announced
// from another address than the one its record holds. What a host on the
// network announces is only a claim (the MAC address is public: the device
// publishes it itself); the account follows it only on evidence that the
// device is there, or when the user said so.
class AccountAddressRule
{
public:
    struct Facts
    {
        // Something answered at the record's address (a connection taken or
        // refused: only silence means nobody is there).
        bool recordAddressAnswers = false;
        // The announced address is the one the account was last used with,
        // or one the user confirmed for the device.
        bool announcedTrusted = false;
        // The user said the announced address is not the device.
        bool announcedDeclined = false;
        // The kernel's neighbour entry for the announced address carries the
        // device's MAC address: the device's own interface answered there.
        bool announcedShowsMac = false;
    };

    enum class Verdict
    {
        // The record stays where it is; the other announcement changes
        // nothing.
        Stay,
        // The record moves, and its account and automatic mounts go with it.
        MoveConfirmed,
        // The record moves to be seen there, as a guest at most, and the user
        // is asked whether it is the device.
        MoveAndAsk,
    };

    static Verdict Decide(const Facts& facts);
};
