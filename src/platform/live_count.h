// How many objects of one type exist in this thread, so a scene-wide search for them can be skipped
// while there is none.
#pragma once

namespace Brisvale::Platform {

// A member of the counted type: made and destroyed with each object, copies included.
//
//     class FieldBoard : public Component { ... LiveCount<FieldBoard> live; };
//     if (LiveCount<FieldBoard>::Any()) ... FindObjectsOfType<FieldBoard>(true) ...
template <class T>
class LiveCount {
public:
    LiveCount() { ++count; }
    LiveCount(const LiveCount&) { ++count; }
    LiveCount& operator=(const LiveCount&) = default;
    ~LiveCount() { --count; }

    // False only while no object of T exists; a search then finds nothing.
    static bool Any() { return count > 0; }

private:
    static inline thread_local int count = 0;
};

}  // namespace Brisvale::Platform
