/*
 * Draws the ad screens from ordinary UI objects and keeps them in step with MaxSdk by polling.
 * Install creates one host with its canvas, Awake builds the banner, cross promotion, ad and
 * debugger under it once, and Update then switches them on or off and rewrites their contents.
 * Clicks go the other way, into MaxSdk, and their effect on the state is picked up by a later
 * Update.
 */
#include "platform/services/applovin/MaxOverlay.h"

#include <cmath>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/media/Sprite.h"
#include "platform/render/Button.h"
#include "platform/render/Canvas.h"
#include "platform/render/CanvasScaler.h"
#include "platform/render/Image.h"
#include "platform/render/RectTransform.h"
#include "platform/render/Text.h"
#include "platform/services/applovin/MaxCrossPromo.h"
#include "platform/services/applovin/MaxSdk.h"

namespace Engine::Max {
namespace {

// Above every canvas of the game.
constexpr int OverlaySortingOrder = 30000;
// Drawn like the game's own panels: a deep navy backdrop, a white rounded card with dark text,
// and a big rounded orange button.
constexpr Color Backdrop{0.06f, 0.13f, 0.23f, 0.94f};
constexpr Color BannerFill{0.16f, 0.24f, 0.38f, 1.0f};
constexpr Color Ink{0.23f, 0.29f, 0.39f, 1.0f};
constexpr Color Accent{0.86f, 0.42f, 0.09f, 1.0f};
constexpr Color Muted{0.54f, 0.61f, 0.70f, 1.0f};
constexpr const char* CardSprite = "Sprites/UI/panel.svg";
constexpr const char* ButtonSprite = "Sprites/UI/button_orange.svg";

// A sliced sprite for `image`; without the game's content (a bare test scene) the image keeps
// its flat colour.
void Dress(Image& image, const char* sprite) {
    std::string missing;
    image.Sprite = Sprite::Load(sprite, missing);
    // Callers set their flat colour before Dress, because a loaded sprite replaces it with white.
    if (image.Sprite) {
        image.Type = ImageType::Sliced;
        image.Color = Color::White();
    }
}

// Anchors on opposite corners with a zero size delta make the panel fill its parent at any screen
// size.
GameObject* Panel(const char* name, GameObject* parent, Color color) {
    GameObject* object = GameObject::Create(name, parent);
    auto& rect = RectTransform::Ensure(object);
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({1.0f, 1.0f});
    rect.SetAnchoredPosition({0.0f, 0.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    object->AddComponent<Image>()->Color = color;
    return object;
}

// A label anchored at a point of its parent, `size` wide and tall, centred there.
Text* Label(const char* name, GameObject* parent, Vector2 anchor, Vector2 size, int fontSize,
            Color color, TextAnchor alignment = TextAnchor::MiddleCenter) {
    GameObject* object = GameObject::Create(name, parent);
    auto& rect = RectTransform::Ensure(object);
    rect.SetAnchorMin(anchor);
    rect.SetAnchorMax(anchor);
    rect.SetAnchoredPosition({0.0f, 0.0f});
    rect.SetSizeDelta(size);
    auto* text = object->AddComponent<Text>();
    text->FontSize = fontSize;
    text->Color = color;
    text->Alignment = alignment;
    // Labels lie over buttons and must let the pointer through to them.
    text->RaycastTarget = false;
    return text;
}

Button* CloseButton(GameObject* parent, Vector2 anchor) {
    GameObject* object = GameObject::Create("Close", parent);
    auto& rect = RectTransform::Ensure(object);
    rect.SetAnchorMin(anchor);
    rect.SetAnchorMax(anchor);
    // With the pivot at the top right, the offset below places that corner of the button. For the
    // anchor {1, 1} it lies 40 units in from the right edge and 170 below the top, so the 260 wide
    // button spans 300 to 40 units from the edge.
    rect.SetPivot({1.0f, 1.0f});
    // Low enough to stay clear of a tall phone's notch, where a tap would not reach it.
    rect.SetAnchoredPosition({-40.0f, -170.0f});
    rect.SetSizeDelta({260.0f, 130.0f});
    auto* image = object->AddComponent<Image>();
    image->Color = Accent;
    Dress(*image, ButtonSprite);
    Text* label = Label("Label", object, {0.5f, 0.55f}, {240.0f, 110.0f}, 52, Color::White());
    label->OutlineColor = Accent;
    label->OutlineWidth = 5;
    label->SetText("Close");
    return object->AddComponent<Button>();
}

// The same y serves as anchor and pivot, which keeps the strip inside the screen: at 1 its top
// edge meets the screen's top, at 0 its bottom edge meets the bottom. Positions other than
// TopCenter and Centered go to the bottom. The strip takes the full width and is 170 units high.
void Place(RectTransform& rect, BannerPosition position) {
    const float y = position == BannerPosition::TopCenter  ? 1.0f
                    : position == BannerPosition::Centered ? 0.5f
                                                           : 0.0f;
    rect.SetAnchorMin({0.0f, y});
    rect.SetAnchorMax({1.0f, y});
    rect.SetPivot({0.5f, y});
    rect.SetAnchoredPosition({0.0f, 0.0f});
    rect.SetSizeDelta({0.0f, 170.0f});
}

// Newlines go between lines, with none at the end: "a" and "b" give "a\nb".
std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) {
        out += out.empty() ? line : "\n" + line;
    }
    return out;
}

Ref<MaxOverlay>& Installed() {
    static Ref<MaxOverlay> overlay;
    return overlay;
}

}  // namespace

MaxOverlay& MaxOverlay::Install() {
    // A reference to the static itself, so the assignment below is what later calls find.
    auto& installed = Installed();
    if (!installed) {
        GameObject* host = GameObject::Create("_MaxOverlay_");
        host->MarkSurvivor();
        host->SetHidden(true);
        host->AddComponent<CanvasScaler>()->MatchWidthOrHeight = 0.5f;
        host->AddComponent<Canvas>()->SortingOrder = OverlaySortingOrder;
        // Added last, so the scaler and canvas are already on the host when Awake builds its
        // children.
        installed = host->AddComponent<MaxOverlay>();
    }
    return *installed;
}

void MaxOverlay::Awake() {
    GameObject* root = GetGameObject();

    GameObject* banner = GameObject::Create("Banner", root);
    _bannerImage = banner->AddComponent<Image>();
    Label("Label", banner, {0.5f, 0.5f}, {1000.0f, 150.0f}, 44, Color::White())
        ->SetText("Banner ad");
    // The unit is read at click time, so this one button serves whichever banner Update placed
    // last.
    banner->AddComponent<Button>()->OnClick += [this] { MaxSdk::ClickBanner(_bannerUnit); };
    _banner = banner;

    GameObject* mrec = GameObject::Create("CrossPromo", root);
    auto& mrecRect = RectTransform::Ensure(mrec);
    mrecRect.SetAnchoredPosition({0.0f, 0.0f});
    mrecRect.SetSizeDelta({900.0f, 750.0f});
    auto* mrecImage = mrec->AddComponent<Image>();
    mrecImage->Color = BannerFill;
    Dress(*mrecImage, CardSprite);
    Label("Label", mrec, {0.5f, 0.5f}, {860.0f, 200.0f}, 56, Ink)->SetText("Cross promotion");
    _mrec = mrec;

    GameObject* ad = Panel("Ad", root, Backdrop);
    // The whole backdrop is the ad's click target; the close button has its own handler.
    ad->AddComponent<Button>()->OnClick += [] { MaxSdk::ClickShownAd(); };
    GameObject* card = GameObject::Create("Card", ad);
    auto& cardRect = RectTransform::Ensure(card);
    cardRect.SetAnchorMin({0.5f, 0.54f});
    cardRect.SetAnchorMax({0.5f, 0.54f});
    cardRect.SetSizeDelta({940.0f, 620.0f});
    auto* cardImage = card->AddComponent<Image>();
    cardImage->Color = Color::White();
    // The card lets taps through, so a tap on it reaches the ad's button behind it.
    cardImage->RaycastTarget = false;
    Dress(*cardImage, CardSprite);
    // The labels hang from the full-screen ad and not from the card, so their anchors are
    // fractions of the screen: 0.62 and 0.46 lie evenly above and below the card's centre at 0.54.
    // Moving the card means moving them too.
    _adTitle = Label("Title", ad, {0.5f, 0.62f}, {860.0f, 160.0f}, 96, Ink);
    _adUnit = Label("Unit", ad, {0.5f, 0.54f}, {1000.0f, 80.0f}, 40, Muted);
    _adCountdown = Label("Countdown", ad, {0.5f, 0.46f}, {860.0f, 100.0f}, 56, Accent);
    CloseButton(ad, {1.0f, 1.0f})->OnClick += [] { MaxSdk::CloseShownAd(); };
    _ad = ad;

    GameObject* debugger = Panel("MediationDebugger", root, Backdrop);
    auto* lines = Label("Lines", debugger, {0.5f, 0.5f}, {980.0f, 1500.0f}, 40, Color::White(),
                        TextAnchor::UpperLeft);
    RectTransform::Ensure(lines->GetGameObject()).SetAnchoredPosition({0.0f, -120.0f});
    _debuggerText = lines;
    CloseButton(debugger, {1.0f, 1.0f})->OnClick += [] { MaxSdk::CloseMediationDebugger(); };
    _debugger = debugger;

    // Without this the four parts would stay as created until the next Update.
    Update();
}

void MaxOverlay::Update() {
    const auto shown = MaxSdk::ShownAd();
    _ad->SetActive(shown.has_value());
    if (shown) {
        const bool rewarded = shown->Kind == AdKind::Rewarded;
        // Rounded up, so 4.2 seconds left reads "5 s" and "0 s" appears only when no time is left.
        const int seconds = static_cast<int>(std::ceil(shown->SecondsLeft));
        _adTitle->SetText(rewarded ? "Rewarded ad" : "Interstitial ad");
        _adUnit->SetText(shown->UnitId);
        _adCountdown->SetText((rewarded ? "Reward in " : "Closes in ") + std::to_string(seconds) +
                              " s");
    }

    // The unit id doubles as the visibility flag: it stays empty unless a banner that is both
    // loaded and visible turns up.
    _bannerUnit.clear();
    for (const auto& banner : MaxSdk::Banners()) {
        if (banner.Loaded && banner.Visible) {
            _bannerUnit = banner.UnitId;
            Place(RectTransform::Ensure(_banner.Get()), banner.Position);
            // A background with zero alpha counts as not chosen and gives the default fill.
            _bannerImage->Color =
                banner.BackgroundColor.a > 0.0f ? banner.BackgroundColor : BannerFill;
            // There is one strip, so the first match wins. Banners lists units in id order: with
            // "a" and "b" both up, "a" is drawn.
            break;
        }
    }
    _banner->SetActive(!_bannerUnit.empty());

    _mrec->SetActive(MaxCrossPromo::IsMRecVisible());

    const bool debugger = MaxSdk::IsMediationDebuggerShown();
    _debugger->SetActive(debugger);
    // The lines are gathered anew at each Update while the panel is open, so it follows loads as
    // they happen.
    if (debugger) {
        _debuggerText->SetText(Joined(MaxSdk::MediationDebuggerLines()));
    }
}

}  // namespace Engine::Max
