// Forward declarations of the engine layer's types, and the scene-object template every pool and board uses.
#pragma once

namespace Brisvale::Platform {
class Animator;
class AudioOutput;
class Button;
class Camera;
class Canvas;
class Clock;
class Collider2D;
class Component;
class Engine;
class GameObject;
class Graphic;
class HttpClient;
class Image;
struct LayoutFrame;
class Object;
class PreferenceStore;
struct RaycastHit2D;
class RectTransform;
class RenderList;
class Rigidbody2D;
class RoutineScheduler;
struct Sprite;
class SpriteAtlas;
class SpriteRenderer;
class Text;
class Timeline;
class Transform;
class Tween;
class TweenHandle;
class TweenSequence;

// Builds one scene object with its components; the object is returned active.
using Template = GameObject* (*)();
}  // namespace Brisvale::Platform
