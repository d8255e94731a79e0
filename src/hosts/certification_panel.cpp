// The certification panel: its template and its three choices.
#include "hosts/certification_panel.hpp"

#include <functional>
#include <string>
#include <utility>

#include "engine/builder.hpp"
#include "text/host_texts.hpp"
#include "ui/palette.hpp"

namespace quorvel {

namespace {

// Asks the player for an identity and hands the answer to the certification service. Sync follows
// the service's IsAsking state, and Open builds the nodes only when Follow returns a root to fill.
// The buttons do not remove the panel themselves: they act on the service, and a later Sync
// follows its new state.
constexpr Color kBackdrop{20, 12, 8, 215};  // the game shows dimly through it

// The label's node takes the button's name with "Text" added, such as "ClickCertAdultBtnText".
NodeBuilder ChoiceButton(NodeBuilder& card, const char* name, std::string_view text, float y,
                         Color color, std::function<void()> click) {
  NodeBuilder button =
      card.Child(name).At(0, y).Size(420, 100).Panel(color, 50).OnClick(std::move(click));
  button.Child(std::string(name) + "Text")
      .Size(400, 88)
      .Text(std::string(text), 38, palette::kButtonLabel);
  return button;
}

}  // namespace

void CertificationPanel::Sync(Scene& scene, LocalAntiAddiction& service) {
  if (std::optional<NodeBuilder> root = root_.Follow(scene, service.IsAsking())) {
    Open(*root, service);
  }
}

void CertificationPanel::Open(NodeBuilder& root, LocalAntiAddiction& service) {
  const CertificationTexts& texts = CertificationPanelTexts();
  root.Size(kCanvasWidth, kCanvasHeight).Panel(kBackdrop).Blocks();
  NodeBuilder card = root.Child("panel").Size(640, 880).Panel(palette::kPanel, 36);
  // The title is chosen once, at opening; a panel already open keeps it.
  NodeBuilder title =
      card.Child("certTitleText")
          .At(0, 365)
          .Size(580, 70)
          .Text(std::string(service.LastUseTapLogin() ? texts.quickTitle : texts.title), 46,
                palette::kTitle);
  title.node().label->bold = true;
  card.Child("certDesText")
      .At(0, 130)
      .Size(560, 340)
      .Text(std::string(texts.body), 30, palette::kBodyText, TextAlign::Left);
  // The click handlers outlive this call, so each copies this pointer; the service must outlive
  // the panel's buttons.
  LocalAntiAddiction* certification = &service;
  // The three buttons sit 115 apart and are 100 high, which leaves gaps of 15.
  ChoiceButton(card, "ClickCertAdultBtn", texts.adult, -130, palette::kButtonGreen,
               [certification] { certification->Confirm(LocalAntiAddiction::Identity::Adult); });
  ChoiceButton(card, "ClickCertMinorBtn", texts.minor, -245, palette::kButton,
               [certification] { certification->Confirm(LocalAntiAddiction::Identity::Minor); });
  ChoiceButton(card, "ClickCertCancelBtn", texts.cancel, -360, palette::kButtonMuted,
               [certification] { certification->Cancel(); });
}

}  // namespace quorvel
