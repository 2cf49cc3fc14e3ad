// The piece templates of the object pool: the plain piece, the special kinds, the five-second pickup and
// the pooled effects of destruction.
#include "scenes/item_templates.h"

#include <memory>
#include <string>
#include <string_view>

#include "content/atlas_painter.h"
#include "items/expl_around.h"
#include "items/i_colorable_component.h"
#include "items/item_destroy_animation.h"
#include "items/item_ingredient.h"
#include "items/item_marmalade.h"
#include "items/item_multicolor.h"
#include "items/item_package.h"
#include "items/item_simple.h"
#include "items/item_spiral.h"
#include "items/item_striped.h"
#include "items/item_time_bomb.h"
#include "items/items_types.h"
#include "items/marmalade_fly.h"
#include "items/package_idle.h"
#include "items/plus_five_bonus.h"
#include "items/star_trail.h"
#include "platform/animator.h"
#include "platform/animator_controller.h"
#include "platform/canvas.h"
#include "platform/circle_collider2d.h"
#include "platform/game_object.h"
#include "platform/layers.h"
#include "platform/rect_transform.h"
#include "platform/sprite_renderer.h"
#include "platform/text.h"
#include "system/object_pooler.h"
#include "system/pooled_effect.h"

namespace Brisvale::Scenes {

using Platform::GameObject;
using Platform::SpriteRenderer;
using Scripts::Items::ItemsTypes;

namespace {

// The cell places a piece at this scale (Square::GenItem); the image child makes up for it so a piece
// is drawn one world unit wide inside the 1.2-unit cell pitch.
constexpr float PieceScale = 0.42f;
constexpr float PieceWorldSize = 1;
constexpr float SpriteWorldSize = 96 / Content::kBoardPixelsPerUnit;
constexpr float ImageScale = PieceWorldSize / (SpriteWorldSize * PieceScale);
// In the piece's own (scaled) space: half a world unit once placed.
constexpr float ColliderRadius = PieceWorldSize / 2 / PieceScale;
constexpr std::string_view PieceSortingLayer = "Items";
constexpr int PieceOrder = 5;  // above the blocks drawn under a piece, below those drawn over it
constexpr int PieceScore = 10;
constexpr int PlusFiveOnField = 2;  // five-second pickups at once
constexpr int IngredientsOnField = 2;
constexpr float SplashSeconds = 0.6f;
constexpr float ReplaceSeconds = 1;
constexpr float PickupScale = 0.5f;
constexpr float BlastSeconds = 1;
constexpr float BlastScale = 3;  // the ring covers the 3 x 3 block
constexpr float LightningSeconds = 0.3f;
constexpr float BurningSeconds = 5;  // taken back sooner by the combination that placed it
constexpr float HighlightScale = 1.4f;
constexpr float PackageIdleSeconds = 1.2f;  // one wobble
// In the piece's own (scaled) space: a third of a world unit up and right of its centre.
constexpr float FlierRest = 0.33f / PieceScale;
constexpr float FlierScale = 1.2f;
// The bomb's count: a square canvas of LabelWidth units drawn half a world unit wide on the bomb's body.
constexpr float LabelWidth = 100;
constexpr float LabelScale = 0.5f / PieceScale / LabelWidth;
constexpr float LabelDrop = -0.08f / PieceScale;
constexpr int LabelFontSize = 64;

// Triggers "destroy", "disappear", "bonus_appear", "stop" (landing), "tip" (the hint) and the idle flags of
// the special kinds.
std::shared_ptr<const Platform::AnimatorController> PieceController() {
    static const auto controller = [] {
        using Controller = Platform::AnimatorController;
        Controller::Description description;
        description.name = "Item";
        constexpr const char* triggers[] = {"destroy", "disappear", "bonus_appear", "stop", "tip"};
        for (const char* trigger : triggers)
            description.parameters.push_back({trigger, Controller::ParameterType::Trigger, 0});
        for (const char* flag : {"package_idle", "ingredient_idle"})
            description.parameters.push_back({flag, Controller::ParameterType::Bool, 0});
        description.parameters.push_back({"ingredient_offset", Controller::ParameterType::Float, 0});
        auto state = [](std::string name, float length, bool loop) {
            Controller::State s;
            s.name = name;
            s.clip.name = std::move(name);
            s.clip.length = length;
            s.clip.loop = loop;
            return s;
        };
        description.states = {state("idle", 1, true),
                              state("destroy", 0.3f, false),
                              state("disappear", 0.3f, false),
                              state("bonus_appear", 0.3f, false),
                              state("stop", 0.2f, false),
                              state("tip", 0.6f, false),
                              state("package_idle", PackageIdleSeconds, true)};
        for (const char* trigger : triggers) {
            Controller::Transition transition;
            transition.from = std::string(Controller::kAnyState);
            transition.to = trigger;
            transition.conditions.push_back({trigger, true});
            description.transitions.push_back(std::move(transition));
        }
        for (const char* passing : {"bonus_appear", "stop", "tip"}) {
            Controller::Transition settle;
            settle.from = passing;
            settle.to = "idle";
            settle.hasExitTime = true;
            description.transitions.push_back(std::move(settle));
        }
        // A package wobbles while it waits; the hint clears the flag, and the piece rests from then on.
        for (const bool wobbling : {true, false}) {
            Controller::Transition idle;
            idle.from = wobbling ? "idle" : "package_idle";
            idle.to = wobbling ? "package_idle" : "idle";
            idle.conditions.push_back({"package_idle", wobbling});
            description.transitions.push_back(std::move(idle));
        }
        return Controller::Create(std::move(description), "the piece template");
    }();
    return controller;
}

SpriteRenderer* AddImage(GameObject* parent, std::string name, std::string_view sprite, int order) {
    GameObject* object = GameObject::Create(std::move(name), parent);
    auto* image = object->AddComponent<SpriteRenderer>();
    image->SetSortingLayerName(PieceSortingLayer);
    image->sortingOrder = order;
    image->SetSprite(sprite);
    return image;
}

using Scripts::Items::ItemSimple;
// Adds the kind's component, the piece's Item and IItemInterface.
using AddKind = ItemSimple* (*)(GameObject*);

template <class Kind>
ItemSimple* Add(GameObject* root) {
    return root->AddComponent<Kind>();
}

struct PieceLook {
    ItemsTypes kind = ItemsTypes::NONE;
    AddKind addKind = &Add<ItemSimple>;
    bool colored = true;
    std::string_view sprite;   // the image of a colourless piece
    std::string_view overlay;  // drawn over the colour image; empty for none
};

struct PieceFlags {
    bool combinable = true;
    bool combinableWithBonus = true;
    bool activateByExplosion = true;
    int spawnAmount = 0;
};

// The root on layer "Item" with its collider, the image child "Sprite" (with the animator), an
// overlay, the colour holder, and the kind's component last, so it wakes with everything in place.
GameObject* BuildPiece(const PieceLook& look, const PieceFlags& flags) {
    GameObject* root = GameObject::Create("item");
    root->SetActive(false);
    root->layer = Platform::Layers::Get("Item");
    root->AddComponent<Platform::CircleCollider2D>()->SetRadius(ColliderRadius);
    SpriteRenderer* image = AddImage(
        root, "Sprite", look.colored ? Content::AtlasPainter::PieceSpriteName(0) : look.sprite, PieceOrder);
    image->transform().SetLocalScale({ImageScale, ImageScale, 1});
    image->gameObject()->AddComponent<Platform::Animator>()->SetController(PieceController());
    if (!look.overlay.empty()) AddImage(image->gameObject(), "Overlay", look.overlay, PieceOrder + 1);
    if (look.colored) {
        auto* holder = root->AddComponent<Scripts::Items::IColorableComponent>();
        for (int color = 0; color < Content::AtlasPainter::kPieceColors; ++color)
            holder->Sprites.emplace_back(Content::AtlasPainter::PieceSpriteName(color));
        holder->directSpriteRenderer = image;
    }
    ItemSimple* piece = look.addKind(root);
    piece->currentType = look.kind;
    piece->Combinable = flags.combinable;
    piece->CombinableWithBonus = flags.combinableWithBonus;
    piece->ActivateByExplosion = flags.activateByExplosion;
    piece->scoreForItem = PieceScore;
    piece->SpawnAmount.SpawnAmount = flags.spawnAmount;
    return root;
}

GameObject* PlusFiveTemplate() {
    GameObject* root = GameObject::Create("PlusFive");
    SpriteRenderer* image = AddImage(root, "Sprite", "ui_clock", PieceOrder + 2);
    image->transform().SetLocalScale({PickupScale, PickupScale, 1});
    root->AddComponent<Scripts::Items::PlusFiveBonus>();
    return root;
}

// Striped pieces and packages combine when swapped together.
PieceFlags CombiningFlags() {
    return {};
}

// Kinds still drawn and destroyed like plain pieces take part in no swap combination, so a swap of two
// of them (or with a multicolour) needs a match to stand.
PieceFlags SpecialFlags() {
    PieceFlags flags;
    flags.combinableWithBonus = false;
    return flags;
}

GameObject* PlainTemplate() {
    PieceFlags flags;
    flags.spawnAmount = PlusFiveOnField;
    GameObject* root = BuildPiece({}, flags);
    root->GetComponent<Scripts::Items::Item>()->plusTime = &PlusFiveTemplate;
    return root;
}

GameObject* VerticalStripedTemplate() {
    return BuildPiece(
        {ItemsTypes::VERTICAL_STRIPED, &Add<Scripts::Items::ItemStriped>, true, {}, "overlay_striped_v"},
        CombiningFlags());
}
GameObject* HorizontalStripedTemplate() {
    return BuildPiece(
        {ItemsTypes::HORIZONTAL_STRIPED, &Add<Scripts::Items::ItemStriped>, true, {}, "overlay_striped_h"},
        CombiningFlags());
}
GameObject* PackageTemplate() {
    GameObject* root =
        BuildPiece({ItemsTypes::PACKAGE, &Add<Scripts::Items::ItemPackage>, true, {}, "overlay_package"},
                   CombiningFlags());
    root->AddComponent<Scripts::Items::ItemDestroyAnimation>();
    root->transform().GetChild(0)->gameObject()->AddComponent<Scripts::Items::PackageIdle>();
    return root;
}
GameObject* MarmaladeTemplate() {
    GameObject* root = BuildPiece(
        {ItemsTypes::MARMALADE, &Add<Scripts::Items::ItemMarmalade>, true, {}, "overlay_marmalade"},
        CombiningFlags());
    // The flier waits tucked on the piece's shoulder until it is launched.
    GameObject* fly = GameObject::Create("Fly", root);
    fly->transform().SetLocalPosition({FlierRest, FlierRest, 0});
    fly->transform().SetLocalScale({FlierScale, FlierScale, 1});
    AddImage(fly, "Sprite", "marmalade_fly", PieceOrder + 2);
    auto* flier = fly->AddComponent<Scripts::Items::MarmaladeFly>();
    // Beside the flier, not under it: the trail stays where the flier has been.
    auto* trail = GameObject::Create("Trail", root)->AddComponent<Scripts::Items::StarTrail>();
    trail->Build(fly->transform());
    flier->StarTrailRanderer = trail;
    return root;
}
GameObject* TimeBombTemplate() {
    GameObject* root =
        BuildPiece({ItemsTypes::TimeBomb, &Add<Scripts::Items::itemTimeBomb>, true, {}, "overlay_timebomb"},
                   SpecialFlags());
    auto* bomb = root->GetComponent<Scripts::Items::itemTimeBomb>();
    bomb->sprite = root->transform().GetChild(0)->gameObject();
    // The count, drawn on the bomb's body in a canvas of its own.
    GameObject* label = GameObject::Create("Label", root);
    label->AddComponent<Platform::Canvas>(Platform::RenderMode::WorldSpace)
        ->SetSortingLayerName(PieceSortingLayer);
    label->GetComponent<Platform::Canvas>()->sortingOrder = PieceOrder + 3;
    Platform::RectTransform::Of(*label).SetSizeDelta({LabelWidth, LabelWidth});
    label->transform().SetLocalPosition({0, LabelDrop, 0});
    label->transform().SetLocalScale({LabelScale, LabelScale, 1});
    GameObject* text = GameObject::Create("Text", label);
    Platform::RectTransform::Of(*text).SetSizeDelta({LabelWidth, LabelWidth});
    auto* count = text->AddComponent<Platform::Text>();
    count->fontSize = LabelFontSize;
    count->bold = true;
    count->alignment = Platform::TextAnchor::MiddleCenter;
    bomb->timerLabel = count;
    return root;
}
// Colourless: a multicolour piece's colour is its identity, which matches nothing.
GameObject* MulticolorTemplate() {
    GameObject* root = BuildPiece(
        {ItemsTypes::MULTICOLOR, &Add<Scripts::Items::ItemMulticolor>, false, "item_multicolor", {}},
        CombiningFlags());
    SpriteRenderer* glow = AddImage(root, "Highlight", "effect_glow", PieceOrder - 1);
    glow->transform().SetLocalScale({ImageScale * HighlightScale, ImageScale * HighlightScale, 1});
    glow->gameObject()->SetActive(false);
    root->GetComponent<Scripts::Items::ItemMulticolor>()->MultiColorSprite = glow->gameObject();
    return root;
}
GameObject* SpiralTemplate() {
    PieceFlags flags = SpecialFlags();
    flags.combinable = false;
    return BuildPiece({ItemsTypes::SPIRAL, &Add<Scripts::Items::ItemSpiral>, false, "item_spiral", {}},
                      flags);
}
GameObject* IngredientTemplate() {
    PieceFlags flags = SpecialFlags();
    flags.combinable = false;
    flags.spawnAmount = IngredientsOnField;
    return BuildPiece(
        {ItemsTypes::INGREDIENT, &Add<Scripts::Items::ItemIngredient>, false, "item_ingredient_0", {}},
        flags);
}

GameObject* BuildEffect(std::string name, std::string_view sprite, float seconds) {
    GameObject* root = GameObject::Create(std::move(name));
    root->SetActive(false);
    AddImage(root, "Sprite", sprite, PieceOrder + 3)->SetSortingLayerName("Effects");
    root->AddComponent<Scripts::System::PooledEffect>()->lifetime = seconds;
    return root;
}

GameObject* FireworkSplashTemplate() {
    return BuildEffect("FireworkSplash", "particle_star", SplashSeconds);
}
GameObject* FireworkSplashMulticolorTemplate() {
    return BuildEffect("FireworkSplashMulticolor", "effect_glow", SplashSeconds);
}
GameObject* ReplaceTemplate() {
    return BuildEffect("Replace", "effect_ring", ReplaceSeconds);
}
GameObject* LightningTemplate() {
    return BuildEffect("Lightning", "effect_lightning", LightningSeconds);
}
GameObject* BurningEffectTemplate() {
    GameObject* root = BuildEffect("BurningEffect", "effect_glow", BurningSeconds);
    root->transform().SetLocalScale({BlastScale, BlastScale, 1});
    return root;
}
GameObject* ExplosionAroundTemplate() {
    GameObject* root = BuildEffect("ExplosionAround", "effect_ring", BlastSeconds);
    root->transform().SetLocalScale({BlastScale, BlastScale, 1});
    root->AddComponent<Scripts::Items::ExplAround>();
    return root;
}

}  // namespace

GameObject* ItemTemplate() {
    return PlainTemplate();
}

void RegisterItemTemplates() {
    using Scripts::Items::ItemsTypeName;
    using Scripts::System::ObjectPooler;
    ObjectPooler::RegisterTemplate("Item", &PlainTemplate);
    ObjectPooler::RegisterTemplate(std::string(ItemsTypeName(ItemsTypes::MULTICOLOR)), &MulticolorTemplate);
    ObjectPooler::RegisterTemplate(std::string(ItemsTypeName(ItemsTypes::MARMALADE)), &MarmaladeTemplate);
    ObjectPooler::RegisterTemplate(std::string(ItemsTypeName(ItemsTypes::PACKAGE)), &PackageTemplate);
    ObjectPooler::RegisterTemplate(std::string(ItemsTypeName(ItemsTypes::VERTICAL_STRIPED)),
                                   &VerticalStripedTemplate);
    ObjectPooler::RegisterTemplate(std::string(ItemsTypeName(ItemsTypes::HORIZONTAL_STRIPED)),
                                   &HorizontalStripedTemplate);
    ObjectPooler::RegisterTemplate(std::string(ItemsTypeName(ItemsTypes::SPIRAL)), &SpiralTemplate);
    ObjectPooler::RegisterTemplate(std::string(ItemsTypeName(ItemsTypes::TimeBomb)), &TimeBombTemplate);
    ObjectPooler::RegisterTemplate("Ingredient", &IngredientTemplate);
    ObjectPooler::RegisterTemplate("FireworkSplash", &FireworkSplashTemplate);
    ObjectPooler::RegisterTemplate("FireworkSplashMulticolor", &FireworkSplashMulticolorTemplate);
    ObjectPooler::RegisterTemplate("Replace", &ReplaceTemplate);
    ObjectPooler::RegisterTemplate("ExplosionAround", &ExplosionAroundTemplate);
    ObjectPooler::RegisterTemplate("Lightning", &LightningTemplate);
    ObjectPooler::RegisterTemplate("BurningEffect", &BurningEffectTemplate);
}

}  // namespace Brisvale::Scenes
