// The UI as drawn: images with fills and sprites, rich text, control looks, canvas groups,
// touch controls, and the canvas scale on different screens.
#include "WindowTestSupport.h"
#include "engine/input/InputFeed.h"
#include "engine/input/TouchJoystick.h"
#include "engine/render/Sprites.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UI.h"

namespace gw::test {
namespace {

// Adds to the base fixture a camera that clears to black and an empty canvas laid out in window
// pixels. With a black backdrop and no meshes, a lit pixel in a shot comes from the UI, so the
// tests can measure widgets by counting pixels.
class UiDraw : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this
        // check the lines below would run with no window.
        if (HasFatalFailure()) return;
        auto* cam = MakeCamera({0, 0, -5});
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = Color::Black();
        canvas = MakeCanvas();
    }
    /// Pixels inside the screen rect [x0,x1) x [y0,y1) (top-left origin) matching `pred`.
    template <class Pred>
    int Count(const Texture2D& t, int x0, int y0, int x1, int y1, Pred pred) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (pred(TopLeft(t, x, y))) ++n;
        return n;
    }
    Canvas* canvas = nullptr;
};

bool IsRed(const Color& c) {
    return c.r > 0.5f && c.g < 0.3f && c.b < 0.3f;
}
// Takes the brightest channel rather than Luma: pure red has a luminance of about 0.21 and would
// be missed at this threshold.
bool IsLit(const Color& c) {
    return std::max({c.r, c.g, c.b}) > 0.5f;
}

TEST_F(UiDraw, ImagesFillLinearlyAndRadiallyWithTheirSprites) {
    // Four 100 x 100 images in the window corners (top-left origin on screen).
    Image* whole = MakeImage(canvas, "Whole", {0, 1}, {55, -55}, {100, 100}, {1, 0, 0, 1});
    // Anchors count from the bottom left and the offset goes to the image's centre: 320 - 55 =
    // 265, so this one covers columns 215 to 314, and a fill of 0.5 ends after column 264.
    Image* half = MakeImage(canvas, "Half", {1, 1}, {-55, -55}, {100, 100}, {1, 0, 0, 1});
    half->type = ImageType::Filled;
    half->fillMethod = FillMethod::Horizontal;
    half->fillAmount = 0.5f;
    Image* quarter = MakeImage(canvas, "Quarter", {0, 0}, {55, 55}, {100, 100}, {1, 0, 0, 1});
    quarter->type = ImageType::Filled;
    quarter->fillMethod = FillMethod::Radial360;
    quarter->fillOrigin = 0;  // from the bottom, clockwise: through the bottom-left quarter
    quarter->fillAmount = 0.25f;
    Image* round = MakeImage(canvas, "Round", {1, 0}, {-55, 55}, {100, 100}, {1, 0, 0, 1});
    round->sprite = "Circle";
    (void)whole;

    auto shot = Frame();
    EXPECT_GT(Count(*shot, 5, 5, 105, 105, IsRed), 9900);
    // Half: the left 50 columns only.
    EXPECT_GT(Count(*shot, 215, 5, 265, 105, IsRed), 4900);
    // The count starts two columns past the fill edge at 265, so a blended edge pixel cannot fail
    // it.
    EXPECT_EQ(Count(*shot, 267, 5, 315, 105, IsRed), 0);
    // Radial quarter: bottom-left quadrant of its rect (screen y grows downwards).
    EXPECT_GT(Count(*shot, 6, 186, 54, 234, IsRed), 48 * 48 - 10);
    // The rect spans x 5..105 and y 135..235 with its middle at (55, 185). These two regions are
    // its upper right and upper left quarters, kept a little off the dividing lines.
    EXPECT_EQ(Count(*shot, 57, 136, 105, 183, IsRed), 0);
    EXPECT_EQ(Count(*shot, 6, 136, 54, 183, IsRed), 0);
    // Circle: the centre is painted, the rect's corners are not.
    EXPECT_TRUE(IsRed(TopLeft(*shot, 265, 185)));
    // The probe is 48 px from the centre both ways, about 68 px along the diagonal, which lies
    // outside the circle's radius of 50.
    EXPECT_FALSE(IsRed(TopLeft(*shot, 217, 137)));
    EXPECT_FALSE(IsRed(TopLeft(*shot, 313, 233)));

    // A registered picture is drawn the right way up: its bottom rows at the bottom.
    auto flag = Texture2D::Create(4, 4);
    flag->FillRect(0, 0, 4, 2, {0, 1, 0, 1});  // bottom half green
    flag->FillRect(0, 2, 4, 2, {1, 1, 0, 1});  // top half yellow
    flag->filterMode = FilterMode::Point;
    SpriteLibrary::Get().Register("Flag", flag);
    whole->sprite = "Flag";
    whole->color = Color::White();
    shot = Frame();
    // Each of the 4 picture rows takes 25 screen rows from y = 5: y = 20 falls in the topmost one
    // and y = 90 in the bottom one.
    EXPECT_TRUE(Near(TopLeft(*shot, 55, 20), {1, 1, 0}));
    EXPECT_TRUE(Near(TopLeft(*shot, 55, 90), {0, 1, 0}));
}

TEST_F(UiDraw, RichTextDrawsColouredAndBoldRunsAlignedInTheirBox) {
    GameObject* go = ui::CreateWidget("Label", canvas->transform());
    // Centred on a 320 x 240 screen the box covers x 10..310 and y 20..220, so one 30 px line at
    // the top ends well above the row 80 checked below.
    go->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {300, 200});
    auto* text = go->AddComponent<Text>();
    text->fontSize = 30;
    text->color = Color::White();
    text->text = "<color=red>Red</color> white";
    text->alignment = TextAnchor::UpperLeft;
    auto left = Frame();
    int red = Count(*left, 0, 0, kWidth, kHeight, IsRed);
    int white = Count(*left, 0, 0, kWidth, kHeight,
                      [](const Color& c) { return c.r > 0.7f && c.g > 0.7f && c.b > 0.7f; });
    EXPECT_GT(red, 60);
    EXPECT_GT(white, 60);
    // Upper left: everything lit lies in the box's top-left part.
    EXPECT_EQ(Count(*left, 0, 80, kWidth, kHeight, IsLit), 0);

    // Averages the x of lit pixels. With nothing lit it returns -1, which fails both comparisons
    // below instead of dividing by zero.
    auto litCentreX = [&](const Texture2D& t) {
        double sum = 0;
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (IsLit(TopLeft(t, x, y))) {
                    sum += x;
                    ++n;
                }
        return n ? sum / n : -1.0;
    };
    text->alignment = TextAnchor::MiddleCenter;
    auto centred = Frame();
    EXPECT_NEAR(litCentreX(*centred), kWidth / 2.0, 8.0);
    EXPECT_GT(litCentreX(*centred), litCentreX(*left) + 40);

    // Bold strokes cover more pixels than regular ones.
    text->text = "Gatewarden";
    int regular = Count(*Frame(), 0, 0, kWidth, kHeight, IsLit);
    text->text = "<b>Gatewarden</b>";
    int bold = Count(*Frame(), 0, 0, kWidth, kHeight, IsLit);
    // Multiplying first matters in integers: 1000 regular pixels demand more than 1100 bold ones,
    // while 11 / 10 alone would round down to 1.
    EXPECT_GT(bold, regular * 11 / 10);

    // Wrapping: a narrow box stacks the words.
    go->GetComponent<RectTransform>()->SetSize({80, 200});
    text->text = "one two three four";
    auto wrapped = Frame();
    // The bounds start crossed over, so the first lit pixel sets both, and an empty shot gives 0 -
    // 240 and fails.
    int top = kHeight, bottom = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (IsLit(TopLeft(*wrapped, x, y))) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_GT(bottom - top, 3 * 30) << "four lines of 30 px";
}

TEST_F(UiDraw, ButtonsLookPressedAndDisabledAndGroupsFade) {
    GameObject* go = ui::CreateWidget("Button", canvas->transform());
    go->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {120, 60});
    go->AddComponent<Image>()->color = Color::White();
    auto* button = go->AddComponent<Button>();
    // Each call steps and captures a fresh frame, so a state change made just before it is already
    // drawn.
    auto centre = [&] { return TopLeft(*Frame(), kWidth / 2, kHeight / 2); };

    EXPECT_TRUE(Near(centre(), {1, 1, 1}));
    ui::PointerDown({kWidth / 2.f, kHeight / 2.f}, ui::kMousePointer);
    EXPECT_TRUE(Near(centre(), {0.78f, 0.78f, 0.78f})) << "pressed tint";
    // Release first, so that the pressed tint is gone when the disabled look is measured.
    ui::PointerUp({kWidth / 2.f, kHeight / 2.f}, ui::kMousePointer);
    button->interactable = false;
    // A tint of 0.78 at half opacity over black gives 0.78 * 0.5 = 0.39.
    EXPECT_TRUE(Near(centre(), {0.39f, 0.39f, 0.39f}, 0.02f))
        << "disabled: dimmed, half transparent over black";
    // Back to the plain white look, so that the group's alpha is the one factor left: 1 * 0.5 =
    // 0.5.
    button->interactable = true;

    auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    EXPECT_TRUE(Near(centre(), {0.5f, 0.5f, 0.5f}, 0.02f));
    group->SetShown(false);
    EXPECT_TRUE(Near(centre(), {0, 0, 0}));
}

TEST_F(UiDraw, SlidersAndTogglesShowTheirValues) {
    // A slider 200 wide with a red fill; a toggle whose checkmark is a green square.
    GameObject* sl = ui::CreateWidget("Volume", canvas->transform());
    // The anchor's 0.75 counts from the bottom, so the bar is centred 60 px below the top: x
    // 60..260, y 50..70.
    sl->GetComponent<RectTransform>()->Place({0.5f, 0.75f}, {0, 0}, {200, 20});
    sl->AddComponent<Image>()->color = {0.2f, 0.2f, 0.2f, 1};
    GameObject* fill = ui::CreateWidget("Fill", sl->transform());
    fill->GetComponent<RectTransform>()->Stretch();
    fill->AddComponent<Image>()->color = {1, 0, 0, 1};
    auto* slider = sl->AddComponent<Slider>();
    slider->fillRect = fill->GetComponent<RectTransform>();
    slider->SetValue(0.25f);

    GameObject* tg = ui::CreateWidget("Subtitles", canvas->transform());
    tg->GetComponent<RectTransform>()->Place({0.5f, 0.25f}, {0, 0}, {40, 40});
    tg->AddComponent<Image>()->color = {0.2f, 0.2f, 0.2f, 1};
    GameObject* check = ui::CreateWidget("Checkmark", tg->transform());
    check->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {24, 24});
    auto* mark = check->AddComponent<Image>();
    mark->color = {0, 1, 0, 1};
    auto* toggle = tg->AddComponent<Toggle>();
    toggle->checkmark = mark;
    toggle->SetIsOn(false);

    auto isGreen = [](const Color& c) { return c.g > 0.8f && c.r < 0.2f; };
    auto shot = Frame();
    int sliderRow = kHeight / 4;  // 0.75 up from the bottom
    // The slider sizes its fill rect from the value: 0.25 of 200 px is 50 columns, counted over
    // the 10 middle rows. The edges fall on whole pixels, so the count can be exact, and the grey
    // background is too dark to pass as red.
    EXPECT_EQ(Count(*shot, 60, sliderRow - 5, 260, sliderRow + 5, IsRed), 50 * 10);
    EXPECT_EQ(Count(*shot, 140, 170, 180, 190, isGreen), 0);

    slider->SetValue(1.f);
    ui::Click(toggle);
    shot = Frame();
    EXPECT_EQ(Count(*shot, 60, sliderRow - 5, 260, sliderRow + 5, IsRed), 200 * 10);
    EXPECT_TRUE(toggle->isOn());
    // The toggle is centred a quarter of the way up, at (160, 180) from the top left, so this
    // pixel is the middle of the 24 px checkmark.
    EXPECT_TRUE(isGreen(TopLeft(*shot, kWidth / 2, kHeight * 3 / 4)));
}

TEST_F(UiDraw, TouchJoystickFollowsTheFinger) {
    GameObject* go = ui::CreateWidget("MoveStick", canvas->transform());
    go->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {160, 160});
    auto* area = go->AddComponent<Image>();
    area->color = Color::Clear();  // an invisible touch area: the kit draws the stick
    auto* stick = go->AddComponent<TouchJoystick>();
    auto idle = Frame();
    Color knobIdle = TopLeft(*idle, kWidth / 2, kHeight / 2);
    EXPECT_GT(Luma(knobIdle), 0.3f) << "the knob rests in the middle";

    // Down, move and up carry the same finger id, 0, so they form one touch. It begins on the knob
    // and ends 80 px to the right, at the edge of the 160 px area.
    input::FingerDown(0, {kWidth / 2.f, kHeight / 2.f});
    input::FingerMove(0, {kWidth / 2.f + 80, kHeight / 2.f});
    auto pushed = Frame();
    EXPECT_GT(stick->value().x, 0.9f);
    EXPECT_LT(Luma(TopLeft(*pushed, kWidth / 2, kHeight / 2)), Luma(knobIdle) - 0.2f)
        << "the knob left the middle";
    EXPECT_GT(Luma(TopLeft(*pushed, kWidth / 2 + 48, kHeight / 2)), 0.3f) << "and moved right";
    input::FingerUp(0, {kWidth / 2.f + 80, kHeight / 2.f});

    stick->SetVisible(false);
    auto hidden = Frame();
    // A deviation near zero means one even colour across the picture; a leftover knob on black
    // would raise it.
    EXPECT_LT(LumaStdDev(*hidden), 0.01f) << "a hidden control draws nothing";
}

// A layout made for 1920 x 1080 keeps its proportions on a 1280 x 720 window and on a
// 2400 x 1080 phone-shaped one: a corner button stays whole on screen, and its label keeps a
// readable size.
TEST_F(UiDraw, LayoutsScaleToDesktopAndPhoneScreens) {
    struct Case {
        int width, height;
    } cases[] = {{1280, 720}, {2400, 1080}};
    for (const auto& c : cases) {
        // Closes the old window before the next is opened; the assignment below alone would open
        // the new one while the old still existed.
        window.reset();
        platform::WindowConfig wc;
        wc.width = c.width;
        wc.height = c.height;
        wc.vsync = false;
        wc.visible = false;
        std::string error;
        window = platform::Window::Open(wc, &error);
        ASSERT_NE(window, nullptr) << error;
        GameObject* root = CreateObject("Hud");
        auto* hud = root->AddComponent<Canvas>();  // reference 1920 x 1080
        GameObject* go = ui::CreateWidget("UseButton", root->transform());
        // The centre is 150 units in from the right and bottom, so the margins are 150 - 102 = 48
        // and 150 - 104 = 46 units. At 1280 x 720 the scale is 2/3, which makes the button 136 px
        // wide with 32 px free on its right.
        go->GetComponent<RectTransform>()->Place({1, 0}, {-150, 150}, {204, 208});
        go->AddComponent<Image>()->color = {1, 0, 0, 1};
        GameObject* label = ui::CreateWidget("Caption", root->transform());
        label->GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -60}, {800, 60});
        auto* text = label->AddComponent<Text>();
        text->text = "Survivor 1 of 5";
        text->fontSize = 28;
        text->alignment = TextAnchor::MiddleCenter;

        auto shot = Renderer::Get().CaptureScreen();
        engine->Step(1 / 60.f);
        shot = Renderer::Get().CaptureScreen();
        ASSERT_EQ(shot->width(), c.width);
        float scale = hud->scaleFactor();
        int left = c.width, right = 0, top = c.height, bottom = 0;
        for (int y = 0; y < c.height; y += 1)
            for (int x = c.width / 2; x < c.width; x += 1)
                if (IsRed(TopLeft(*shot, x, y))) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        // Both bounds are painted pixels, hence the + 1: columns 1112 to 1247 make 136.
        EXPECT_NEAR(right - left + 1, 204 * scale, 2.f) << c.width;
        EXPECT_NEAR(bottom - top + 1, 208 * scale, 2.f) << c.width;
        EXPECT_LT(right, c.width - 10) << "inside the screen";
        EXPECT_LT(bottom, c.height - 10);
        // Sizes are brought to a screen 1080 high before comparing: 135 px on 720 rows count as
        // 202.5.
        EXPECT_GE((right - left) * 1080.f / c.height, 130.f) << "a thumb-sized target";
        int textTop = c.height, textBottom = 0;
        // Searching the top quarter alone keeps the red button out, since IsLit accepts red too.
        for (int y = 0; y < c.height / 4; ++y)
            for (int x = 0; x < c.width; x += 2)
                if (IsLit(TopLeft(*shot, x, y))) {
                    textTop = std::min(textTop, y);
                    textBottom = std::max(textBottom, y);
                }
        // DejaVu capitals are about 0.63 of the font size.
        EXPECT_GE((textBottom - textTop) * 1080.f / c.height, 0.55f * 28)
            << "capital height of a 28 px label";
        // The old layout must be gone before the next pass measures, or its red button would be
        // counted too.
        Destroy(root);
        engine->Step(1 / 60.f);
    }
}

}  // namespace
}  // namespace gw::test
