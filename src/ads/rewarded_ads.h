// Rewarded advertisements: whether one is ready and showing it. Until an advertisement network is wired
// in, a local stand-in plays every video to its end at once.
#pragma once

#include <functional>

namespace Brisvale::Scripts::AdsEvents {

class RewardedAds {
public:
    using Finished = std::function<void(bool watchedToTheEnd)>;

    class Provider {
    public:
        virtual ~Provider() = default;
        virtual bool IsLoaded() = 0;
        // Calls `finished` once, when the video has been closed.
        virtual void Show(Finished finished) = 0;
    };

    static bool IsLoaded();
    // Nothing when no video is loaded.
    static void Show(Finished finished);
    // nullptr: back to the local stand-in.
    static void Use(Provider* provider);
};

}  // namespace Brisvale::Scripts::AdsEvents
