#pragma once

// Browses the network for the devices' DNS-SD service on a thread of its
// own and reports what it finds as application events.
class VelAvahi
{
public:
    VelAvahi() = default;
    ~VelAvahi();

    VelAvahi(const VelAvahi&) = delete;
    VelAvahi& operator=(const VelAvahi&) = delete;

    void start();
    void quit();
    void stop();
};
