// The tween system: the record pool, the per-frame advance, and sequences.
#include "platform/tween_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "platform/debug_log.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/guarded.h"
#include "platform/spare_vectors.h"

namespace Brisvale::Platform {

namespace {

// Serials are unique across engines, so a handle from an engine torn down never matches a reused slot.
uint64_t lastSerial = 0;

// Frames of float seconds summed up land a hair short of or past a round duration; within this a tween
// counts as ended.
constexpr double kTimeEpsilon = 1e-6;
// A sequence looping faster than the frame rate runs at most this many passes (with their callbacks) in
// one frame; the rest are skipped.
constexpr int64_t kMaxPassesPerSeek = 64;

// The label is handed over as a lambda, so its string is built only if the outer Guarded asks for
// it.
template <class F>
void Guarded(const char* what, F&& call) {
    Platform::Guarded([what] { return std::string("tween ") + what + " failed"; }, call);
}

}  // namespace

TweenManager* TweenManager::Current() {
    return Engine::CurrentSystem<TweenManager>();
}

TweenManager* TweenManager::Find() {
    return Engine::FindSystem<TweenManager>();
}

TweenManager::TweenManager() {
    SetCapacity(kDefaultCapacity);
}

TweenManager::~TweenManager() = default;

// The capacity is only the threshold for the warning in Allocate; the pool itself grows in whole
// blocks. The default of 200 needs four blocks of 64, so 256 records exist.
void TweenManager::SetCapacity(int capacity) {
    if (capacity <= 0) {
        Debug::LogError("tween capacity must be positive, not " + std::to_string(capacity));
        return;
    }
    requestedCapacity = capacity;
    if (size_t(capacity) > recordCount) GrowTo(size_t(capacity));
}

void TweenManager::Grow() {
    // Doubles the pool, so 256 records become 512; the default capacity is the floor for a pool
    // that has none yet.
    GrowTo(std::max<size_t>(size_t(recordCount) * 2, kDefaultCapacity));
}

// Only the vector of block pointers may reallocate here, so Record references held further up the
// call stack stay valid.
void TweenManager::GrowTo(size_t records) {
    size_t size = recordCount;
    while (blocks.size() * kBlockSize < records) blocks.push_back(std::make_unique<Record[]>(kBlockSize));
    recordCount = uint32_t(blocks.size() * kBlockSize);
    // A slot stands at most once in each of these lists, so with this room reserved a push_back
    // elsewhere does not allocate.
    freeSlots.reserve(recordCount);
    order.reserve(recordCount);
    // Lower slots are taken first.
    for (size_t i = recordCount; i-- > size;) freeSlots.push_back(uint32_t(i));
}

uint32_t TweenManager::Allocate(Kind kind) {
    // Killed records still occupy slots until a sweep, so one is tried before growing. While busy
    // is nonzero it must not run: it would reset records still in use and compact the order list
    // under the loop in Tweens.
    if (freeSlots.empty() && needsSweep && busy == 0) Sweep();
    if (freeSlots.empty()) Grow();
    uint32_t index = freeSlots.back();
    freeSlots.pop_back();
    Record& r = At(index);
    // Incremented before use, so the first serial is 1 and 0 stays reserved for free slots.
    r.serial = ++lastSerial;
    r.state = State::Live;
    r.kind = kind;
    if (kind == Kind::Sequence) r.entries = SpareVectors<SequenceEntry>::Take();
    order.push_back(index);
    ++liveRecords;
    if (!warnedCapacity && liveRecords > requestedCapacity) {
        warnedCapacity = true;
        Debug::LogWarning("more than " + std::to_string(requestedCapacity) +
                          " tweens at once: the tween pool grows as needed");
    }
    return index;
}

// At does no bounds check, so the index is tested first. A killed record that still waits for its
// sweep no longer resolves, although its serial still matches.
TweenManager::Record* TweenManager::Resolve(uint32_t index, uint64_t serial) {
    if (serial == 0 || index >= recordCount) return nullptr;
    Record& r = At(index);
    return r.serial == serial && r.state == State::Live ? &r : nullptr;
}

// Only marks the record and, through its entries, its nested children. The slot keeps its contents
// until Sweep, so callers up the stack may go on reading the record and must check its state. A
// repeated call returns early, which keeps liveRecords right.
void TweenManager::MarkKilled(uint32_t index) {
    Record& r = At(index);
    if (r.state != State::Live) return;
    r.state = State::Killed;
    --liveRecords;
    needsSweep = true;
    for (const SequenceEntry& e : r.entries) {
        if (e.child != kNone && At(e.child).serial == e.childSerial) MarkKilled(e.child);
    }
}

// Returns a slot and those of its nested children to the free list. A child killed on its own
// keeps its slot until its sequence is released, so the indices in the entries stay meaningful
// until then.
void TweenManager::Release(uint32_t index) {
    Record& r = At(index);
    if (r.state == State::Free) return;
    for (const SequenceEntry& e : r.entries) {
        if (e.child != kNone && At(e.child).serial == e.childSerial) Release(e.child);
    }
    if (r.state == State::Live) --liveRecords;
    // Taken out before the record is destroyed, since its destructor would free the storage.
    std::vector<SequenceEntry> entries = std::move(r.entries);
    // Rebuilt in place: cheaper than assigning a fresh record member by member.
    std::destroy_at(&r);
    // The fresh record has serial 0 and state Free, so old handles to this slot stop resolving.
    std::construct_at(&r);
    // The entry list's storage goes to the next sequence started.
    SpareVectors<SequenceEntry>::Give(std::move(entries));
    freeSlots.push_back(index);
}

// Compacts the order list in place: kept never overtakes the read position, and the survivors keep
// their start order. Call it only while busy is 0.
void TweenManager::Sweep() {
    needsSweep = false;
    size_t kept = 0;
    for (uint32_t index : order) {
        Record& r = At(index);
        // Nested records leave the list but keep their slots, as their sequence moves them from
        // now on. A Free one is a child that was released a few steps earlier together with a
        // killed sequence standing before it.
        if (r.parent != kNone || r.state == State::Free) continue;
        if (r.state == State::Killed) {
            Release(index);
            continue;
        }
        order[kept++] = index;
    }
    order.resize(kept);
}

void TweenManager::Clear() {
    for (uint32_t index = 0; index < recordCount; ++index) MarkKilled(index);
    // When called from a callback the records are only marked; a later sweep in Tweens or Allocate
    // returns their slots.
    if (busy == 0) Sweep();
}

void TweenManager::Tweens(float deltaTime, float unscaledDeltaTime) {
    ++busy;
    // Tweens started by callbacks during this pass are appended behind `count`: they begin next frame.
    size_t count = order.size();
    // Walks by index because callbacks may append to the list and reallocate it. It cannot shrink
    // meanwhile, since the raised busy holds back Sweep.
    for (size_t i = 0; i < count; ++i) {
        uint32_t index = order[i];
        Record& r = At(index);
        if (r.state != State::Live || r.parent != kNone || r.paused) continue;
        // The choice of clock is made for top-level records only: a nested tween gets its position
        // from its sequence, so its own unscaled flag has no effect.
        Seek(index, r, r.position + (r.unscaled ? unscaledDeltaTime : deltaTime));
    }
    --busy;
    if (needsSweep) Sweep();
}

double TweenManager::LoopLength(const Record& r) const {
    return r.kind == Kind::Sequence ? r.passLength : double(r.duration);
}

// The delay counts once, not per loop: a delay of 0.5 and three loops of 2 seconds give 6.5. The
// endless case must come first, as a loop count of -1 would yield a wrong finite length.
double TweenManager::TotalLength(const Record& r) const {
    if (r.loops < 0) return std::numeric_limits<double>::infinity();
    return double(r.delay) + LoopLength(r) * r.loops;
}

void TweenManager::Seek(uint32_t index, Record& r, double newPosition) {
    double oldPosition = r.position;
    r.position = newPosition;
    if (r.kind == Kind::Sequence) {
        SeekSequence(index, r, oldPosition, newPosition);
    } else {
        SeekTween(index, r, newPosition);
    }
    // Only a top-level record dies on reaching its end. A nested one stays Live, because a
    // restarted or backwards pass of its sequence has to move it again.
    if (r.state == State::Live && r.parent == kNone && r.endReached) MarkKilled(index);
}

GameObject* TweenManager::TargetOf(const Record& r) const {
    GameObject* target = r.target.get();
    return target && !target->IsDestroyed() ? target : nullptr;
}

bool TweenManager::TargetAlive(uint32_t index, Record& r) {
    if (!r.hasTarget || TargetOf(r)) return true;
    MarkKilled(index);
    return false;
}

// The field is empty while the callback runs, so a nested Invoke of the same callback does nothing
// unless a new one was set. Raising busy keeps the record's slot from being released under the
// running code.
void TweenManager::Invoke(Record& r, std::function<void()> Record::*callback) {
    if (!(r.*callback)) return;
    // Moved out while it runs: the callback may replace itself (OnComplete inside OnComplete).
    uint64_t serial = r.serial;
    std::function<void()> running = std::move(r.*callback);
    // A moved-from std::function has an unspecified content, so it is emptied explicitly; the test
    // after the call relies on that.
    r.*callback = nullptr;
    ++busy;
    Guarded("callback", running);
    --busy;
    // Put back for the next update or pass, unless the callback installed a successor.
    if (r.serial == serial && !(r.*callback)) r.*callback = std::move(running);
}

// Fixes start and end once, on first leaving the delay. Returns false when the target is gone, in
// which case the record is already killed.
bool TweenManager::StartTween(uint32_t index, Record& r) {
    r.started = true;
    // Endless loops of zero length would have an infinite total that no position reaches.
    if (r.loops < 0 && LoopLength(r) <= 0) {
        Debug::LogWarning("an endless tween needs a length: it plays once");
        r.loops = 1;
    }
    if (!TargetAlive(index, r)) return false;
    GameObject* target = TargetOf(r);
    switch (r.kind) {
        case Kind::FloatValue:
        case Kind::Vector3Value:
        case Kind::ColorValue:
            r.start = r.from;
            break;
        case Kind::Callback:
        case Kind::Sequence:
            return true;
        default: {
            Transform& t = target->transform();
            Vector3 v;
            switch (r.kind) {
                case Kind::Position:
                case Kind::PositionX:
                case Kind::PositionY:
                    v = t.position();
                    break;
                case Kind::LocalPosition:
                    v = t.localPosition();
                    break;
                case Kind::LocalScale:
                    v = t.localScale();
                    break;
                case Kind::Rotation:
                    v = t.eulerAngles();
                    break;
                default:
                    v = t.localEulerAngles();
                    break;
            }
            r.start = {{v.x, v.y, v.z, 0}};
            // The single-axis kinds work in component 0. X is already there; Y has to be copied.
            if (r.kind == Kind::PositionY) r.start.v[0] = v.y;
            break;
        }
    }
    // With a start of 5 and a `to` of 3, a relative tween ends at 8, any other at 3.
    for (int i = 0; i < 4; ++i) r.end.v[i] = r.relative ? r.start.v[i] + r.to.v[i] : r.to.v[i];
    bool rotation = r.kind == Kind::Rotation || r.kind == Kind::LocalRotation;
    if (rotation && !r.relative && r.rotateMode == RotateMode::Fast) {
        // The start moves by whole turns so that no axis turns more than half a turn; the end stays
        // exactly as asked.
        for (int i = 0; i < 3; ++i)
            r.start.v[i] = r.end.v[i] - std::remainder(r.end.v[i] - r.start.v[i], 360.0f);
    }
    return true;
}

// Splits the time after the delay into a loop number, counted from 0, and the progress within it.
// With a duration of 2 and three loops, time 5 gives loop 2 at progress 0.5.
bool TweenManager::ApplyAt(uint32_t index, Record& r, double time) {
    // A delayed call has nothing to write, only a target to check.
    if (r.kind == Kind::Callback) return TargetAlive(index, r);
    double length = r.duration;
    int64_t loop;
    float progress = 1;
    // Avoids dividing by zero and shows the end of the last loop at once.
    if (length <= 0) {
        loop = std::max(r.loops, 1) - 1;
    } else if (r.loops >= 0 && time >= length * r.loops) {
        loop = r.loops - 1;
    } else {
        // The time is never negative here, so truncating is the floor.
        loop = int64_t(time / length);
        progress = std::clamp(float((time - double(loop) * length) / length), 0.0f, 1.0f);
    }
    return ApplyLoop(index, r, loop, progress);
}

bool TweenManager::ApplyLoop(uint32_t index, Record& r, int64_t loop, float progress) {
    // Odd loops of a Yoyo mirror the progress before easing, so the way back retraces the same
    // curve, and an even loop count ends on the start value.
    bool backwards = r.loopType == LoopType::Yoyo && loop % 2 == 1;
    float e = Easing::Evaluate(r.ease, backwards ? 1 - progress : progress);
    Value value;
    // start·(1−e) + end·e lands exactly on both ends.
    for (int i = 0; i < 4; ++i) value.v[i] = r.start.v[i] * (1 - e) + r.end.v[i] * e;
    // Adds the full distance of the loops already done: from 0 to 10, halfway by the ease in loop
    // 2, gives 5 + 20 = 25.
    if (r.loopType == LoopType::Incremental && loop > 0) {
        for (int i = 0; i < 4; ++i) value.v[i] += (r.end.v[i] - r.start.v[i]) * float(loop);
    }
    return Write(index, r, value);
}

// The target is looked up again on each write because callbacks may destroy it between frames or
// steps. True does not mean that the record is still live: a setter may have killed it.
bool TweenManager::Write(uint32_t index, Record& r, const Value& value) {
    GameObject* target = r.hasTarget ? TargetOf(r) : nullptr;
    if (r.hasTarget && !target) {
        MarkKilled(index);
        return false;
    }
    const float* v = value.v;
    switch (r.kind) {
        case Kind::FloatValue:
            Guarded("setter", [&] { r.floatSetter(v[0]); });
            return true;
        case Kind::Vector3Value:
            Guarded("setter", [&] { r.vector3Setter(Vector3(v[0], v[1], v[2])); });
            return true;
        case Kind::ColorValue:
            Guarded("setter", [&] { r.colorSetter(Color(v[0], v[1], v[2], v[3])); });
            return true;
        case Kind::Callback:
        case Kind::Sequence:
            return true;
        default:
            break;
    }
    // A transform tween always has its target.
    Transform& t = target->transform();
    switch (r.kind) {
        case Kind::Position:
            t.SetPosition({v[0], v[1], v[2]});
            break;
        case Kind::LocalPosition:
            t.SetLocalPosition({v[0], v[1], v[2]});
            break;
        case Kind::PositionX: {
            // The other axes are read at the moment of writing, so an X tween and a Y tween can
            // run on one object together.
            Vector3 p = t.position();
            p.x = v[0];
            t.SetPosition(p);
            break;
        }
        case Kind::PositionY: {
            Vector3 p = t.position();
            p.y = v[0];
            t.SetPosition(p);
            break;
        }
        case Kind::LocalScale:
            t.SetLocalScale({v[0], v[1], v[2]});
            break;
        case Kind::Rotation:
            t.SetEulerAngles({v[0], v[1], v[2]});
            break;
        default:
            t.SetLocalEulerAngles({v[0], v[1], v[2]});
            break;
    }
    return true;
}

// After a move: OnUpdate, then, on first reaching the end, the delayed call's action and OnComplete.
void TweenManager::ReportProgress(Record& r, bool reachesEnd) {
    if (r.onUpdate) Invoke(r, &Record::onUpdate);
    if (!reachesEnd) {
        r.endReached = false;
        return;
    }
    // Keeps completion to one run per arrival at the end. Moving back clears the flag, so a nested
    // tween completes again in the next pass. A kill from OnUpdate suppresses completion.
    if (r.endReached || r.state != State::Live) return;
    // Set before the callbacks run, so a completing Kill from inside them does not complete the
    // tween a second time.
    r.endReached = true;
    Invoke(r, &Record::action);
    if (r.state == State::Live) Invoke(r, &Record::onComplete);
}

void TweenManager::SeekTween(uint32_t index, Record& r, double newPosition) {
    double total = TotalLength(r);
    // The second test lets a tween end although it is a hair short of its delay: with delay 1 and
    // duration 0 the total is 1, and position 0.9999995 counts as the end.
    if (newPosition < r.delay && newPosition + kTimeEpsilon < total) {
        r.endReached = false;
        // Only a rewinding sequence brings a started tween back into its delay: it shows its start.
        if (r.started) ApplyAt(index, r, 0);
        return;
    }
    if (!r.started && !StartTween(index, r)) return;
    bool reachesEnd = newPosition + kTimeEpsilon >= total;
    // At the end the time is taken from the total, not from the overshooting position, so the
    // final value is written exactly.
    if (!ApplyAt(index, r, (reachesEnd ? total : newPosition) - r.delay)) return;
    if (r.state != State::Live) return;
    ReportProgress(r, reachesEnd);
}

// Turns a position into a pass and a time within it, then walks the passes in between. Comparing
// the old and new positions decides the direction. Callbacks may kill the sequence at each step,
// hence the repeated state checks.
void TweenManager::SeekSequence(uint32_t index, Record& r, double oldPosition, double newPosition) {
    if (!r.started) {
        if (newPosition < r.delay) return;
        r.started = true;
        if (r.loops < 0 && r.passLength <= 0) {
            Debug::LogWarning("an endless sequence needs a length: it plays once");
            r.loops = 1;
        }
    }
    if (!TargetAlive(index, r)) return;
    double total = TotalLength(r);
    double length = r.passLength;
    bool reachesEnd = newPosition + kTimeEpsilon >= total;
    // The clamp to 0 matters when an outer sequence rewinds this one into its delay: the children
    // then go to their start.
    double time = std::max((reachesEnd ? total : newPosition) - r.delay, 0.0);
    int64_t pass;
    double passTime;
    // The end belongs to the last pass at full length, not to a further pass at 0. A zero length
    // takes the same branch, which avoids the division.
    if (reachesEnd || length <= 0) {
        pass = std::max(r.loops, 1) - 1;
        passTime = length;
    } else {
        pass = int64_t(time / length);  // the time is never negative: truncating is the floor
        passTime = std::clamp(time - double(pass) * length, 0.0, length);
    }

    if (newPosition >= oldPosition) {
        // Jumps straight to the pass before the wanted one; the loop below then plays that one out
        // and begins the wanted one.
        if (pass - r.pass > kMaxPassesPerSeek) BeginPass(r, pass - 1);
        while (r.pass < pass && r.state == State::Live) {
            // Each pass is finished before the next begins. From pass 0 to pass 2 this finishes 0,
            // begins and finishes 1, and begins 2. Before the first pass the number is -1 and
            // there is nothing to finish.
            if (r.pass >= 0) MoveInPass(r, length);
            if (r.state == State::Live) BeginPass(r, r.pass + 1);
        }
    } else {
        // Rewound by an enclosing sequence: back through the passes without callbacks.
        while (r.pass > pass && r.state == State::Live) {
            MoveInPass(r, 0);
            --r.pass;
            r.passTime = length;
        }
    }
    if (r.state != State::Live) return;
    MoveInPass(r, passTime);
    if (r.state != State::Live) return;
    ReportProgress(r, reachesEnd);
}

// Sets the play head to the start of a pass. Incremental has no meaning of its own for a sequence:
// it restarts like Restart.
void TweenManager::BeginPass(Record& r, int64_t pass) {
    r.pass = pass;
    bool yoyo = r.loopType == LoopType::Yoyo;
    if (yoyo && pass % 2 == 1) {
        // A backwards pass starts where the forward one ended.
        r.passTime = 0;
        return;
    }
    // A restarted pass first puts every child back to its start.
    if (pass > 0 && !yoyo) SweepSequenceTime(r, r.passLength, 0, false);
    // Callback entries fire when their time is greater than the old one, so starting from -1 lets
    // an entry at 0 fire.
    r.passTime = -1;
}

// Translates pass time into sequence time, mirrored in the odd passes of a Yoyo: with a length of
// 3, going from 0 to 1 in pass 1 moves the children from 3 to 2.
void TweenManager::MoveInPass(Record& r, double toPassTime) {
    double length = r.passLength;
    bool backwards = r.loopType == LoopType::Yoyo && r.pass % 2 == 1;
    double from = backwards ? length - r.passTime : r.passTime;
    double to = backwards ? length - toPassTime : toPassTime;
    // Judged by pass time, because rewinding a backwards pass moves sequence time forwards, and
    // that must not fire callbacks.
    bool forwardInTime = toPassTime >= r.passTime;
    r.passTime = toPassTime;
    SweepSequenceTime(r, from, to, forwardInTime);
}

void TweenManager::SweepSequenceTime(Record& r, double from, double to, bool fireCallbacks) {
    // The entry list does not change once the sequence has started; the record's address is stable.
    size_t count = r.entries.size();
    auto seekChild = [&](const SequenceEntry& e) {
        Record& child = At(e.child);
        if (child.serial != e.childSerial || child.state != State::Live) return;
        // Seeking an unstarted child here could start it and read its start values too early.
        if (to < from && !child.started) return;
        // A child at 1 with a span of 2 gets position 1.5 when the play head is at 2.5, and its
        // full 2 from time 3 on.
        Seek(e.child, child, std::clamp(to - e.at, 0.0, e.span));
    };
    if (to >= from) {
        // Forwards in entry order: a child passed over finishes before the one under the play head.
        for (size_t i = 0; i < count && r.state == State::Live; ++i) {
            const SequenceEntry& e = r.entries[i];
            // Sorted by start: this entry and all behind it lie ahead of the play head (or nowhere, when
            // the play head is not a number).
            if (!(e.at <= to)) break;
            if (e.child == kNone) {
                // The range excludes its start and includes its end, so a callback on the border
                // of two frames fires once.
                if (fireCallbacks && e.at > from) Guarded("callback", e.callback);
            } else if (e.at + e.span > from) {
                seekChild(e);
            }
        }
    } else {
        // Backwards in reverse order, so the earliest child's start is what remains.
        for (size_t i = count; i-- > 0 && r.state == State::Live;) {
            const SequenceEntry& e = r.entries[i];
            // Callback entries are passed over on the way back, so a Yoyo's backwards passes do
            // not fire them.
            if (e.child != kNone && e.at <= from && e.at + e.span >= to) seekChild(e);
        }
    }
}

// Completing seeks a top-level record to its end first, which starts it if necessary and runs its
// callbacks. A nested record is only marked killed, whatever `complete` says.
void TweenManager::Kill(uint32_t index, bool complete) {
    Record& r = At(index);
    if (r.state != State::Live) return;
    if (complete && r.parent == kNone) {
        // Keeps the slot from being swept by a callback while the record is still in use here.
        ++busy;
        if (std::isinf(TotalLength(r))) {
            CompleteEndless(index, r);
        } else {
            Seek(index, r, TotalLength(r));
        }
        --busy;
    }
    MarkKilled(index);
}

// An endless record has no final position, so it finishes the loop or pass it is in, then runs
// OnComplete directly.
void TweenManager::CompleteEndless(uint32_t index, Record& r) {
    if (r.kind == Kind::Sequence) {
        if (r.pass < 0) {
            r.started = true;
            BeginPass(r, 0);
        }
        if (r.state == State::Live) MoveInPass(r, r.passLength);
    } else {
        if (!r.started && !StartTween(index, r)) return;
        double time = std::max(r.position - r.delay, 0.0);
        // With a duration of 2 and time 3 this is loop 1, whose end in a Yoyo is the start value.
        auto loop = int64_t(std::floor(time / r.duration));
        if (!ApplyLoop(index, r, loop, 1)) return;
    }
    if (r.state == State::Live) Invoke(r, &Record::onComplete);
}

// Returns the number of matches killed; children that die with a matching sequence are not counted
// separately.
int TweenManager::KillMatching(bool (*match)(const Record& record, const void* context), const void* context,
                               bool complete) {
    int killed = 0;
    // Tweens started by completion callbacks of this call survive it.
    uint64_t newest = lastSerial;
    // Top-level tweens in start order, so completions run in a fixed order; then nested ones, which their
    // sequences skip from now on.
    for (size_t i = 0; i < order.size(); ++i) {
        uint32_t index = order[i];
        const Record& r = At(index);
        if (r.state != State::Live || r.parent != kNone || r.serial > newest || !match(r, context)) continue;
        Kill(index, complete);
        ++killed;
    }
    // Nested records may already have left the order list, so the slots are scanned instead. They
    // are not completed, even if `complete` is set.
    for (uint32_t index = 0; index < recordCount; ++index) {
        const Record& r = At(index);
        if (r.state != State::Live || r.parent == kNone || r.serial > newest || !match(r, context)) continue;
        MarkKilled(index);
        ++killed;
    }
    return killed;
}

// Checks everything before changing anything, so a refusal leaves both records as they were. The
// sequence index is not verified here: callers must have resolved it.
bool TweenManager::SequenceAdd(uint32_t sequence, double at, bool join, uint32_t child,
                               uint64_t childSerial) {
    Record& s = At(sequence);
    Record* c = Resolve(child, childSerial);
    const char* refusal = nullptr;
    if (s.started) {
        refusal = "a sequence takes no more tweens once it has started";
    } else if (s.parent != kNone) {
        refusal = "a sequence inside another sequence takes no more tweens";
    } else if (!c) {
        refusal = "the tween given to the sequence has already ended";
    } else if (c->parent != kNone) {
        refusal = "the tween already belongs to a sequence";
    } else if (c->started || c->position > 0) {
        refusal = "a tween can join a sequence only before it starts";
    } else if (!join && !(at >= 0)) {
        refusal = "a sequence position cannot be negative";
    }
    for (uint32_t p = sequence; !refusal && p != kNone; p = At(p).parent) {
        if (p == child) refusal = "a sequence cannot contain itself";
    }
    if (refusal) {
        Debug::LogError(refusal);
        return false;
    }
    // Has to happen before the span is computed, which would otherwise be infinite and make the
    // whole sequence so.
    if (c->loops < 0) {
        Debug::LogWarning("endless loops inside a sequence play once");
        c->loops = 1;
    }
    SequenceEntry entry;
    entry.at = join ? s.lastEntryStart : at;
    entry.span = TotalLength(*c);
    entry.child = child;
    entry.childSerial = childSerial;
    // Finds the place behind entries with the same time, so those run in the order they were
    // added.
    auto where = std::upper_bound(s.entries.begin(), s.entries.end(), entry.at,
                                  [](double t, const SequenceEntry& e) { return t < e.at; });
    // An insert moves the join point too: after inserting at 5, a joined tween also starts at 5.
    s.lastEntryStart = entry.at;
    // A child at 1 with span 4 extends a 3-second sequence to 5; one that ends earlier leaves the
    // length alone.
    s.passLength = std::max(s.passLength, entry.at + entry.span);
    s.entries.insert(where, std::move(entry));
    c->parent = sequence;
    c->paused = false;
    // The next sweep drops the child from the order list; until then Tweens skips it by its
    // parent.
    needsSweep = true;
    return true;
}

bool TweenManager::SequenceAddCallback(uint32_t sequence, std::function<void()> callback) {
    Record& s = At(sequence);
    if (s.started || s.parent != kNone) {
        Debug::LogError("a sequence takes no more callbacks once it has started or joined another");
        return false;
    }
    SequenceEntry entry;
    entry.at = s.passLength;
    entry.callback = std::move(callback);
    s.lastEntryStart = entry.at;
    // No entry starts later than passLength, so appending keeps the list sorted. A tween appended
    // next has the same time and goes behind the callback.
    s.entries.push_back(std::move(entry));
    return true;
}

bool TweenManager::SequenceAddInterval(uint32_t sequence, float seconds) {
    Record& s = At(sequence);
    if (s.started || s.parent != kNone) {
        Debug::LogError("a sequence takes no more intervals once it has started or joined another");
        return false;
    }
    if (!(seconds >= 0)) {
        Debug::LogError("a sequence interval cannot be negative");
        return false;
    }
    // A tween joined after an interval starts together with it: adding 1 second to a length of 2
    // makes the length 3 and the join point 2.
    s.lastEntryStart = s.passLength;
    s.passLength += seconds;
    return true;
}

}  // namespace Brisvale::Platform
