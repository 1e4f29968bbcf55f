/*
 * Runs the wallet on three stored things: the balance, the count of add-balance clicks and one
 * mark per bought button. Start restores them before it attaches the listeners, then leaves the
 * paid buttons to a coroutine that waits for their list. From there clicks drive the changes: the
 * balance is changed, saved and shown, and the click count or purchase mark is stored after it.
 * Update picks up balance changes stored by others, and shownSaldo_ keeps the label from being
 * rewritten when nothing changed.
 */
#include "game/city/SpecialButtonManager.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/prefs/PrefsSystem.h"
#include "engine/text/CurrentCulture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/city/Money.h"
#include "game/common/PrefKeys.h"

namespace Ridcore {

using engine::GameObject;

namespace {
constexpr float kListWait = 0.1f;

// The object's name is the whole identity of a purchase: renaming the object makes it purchasable
// again, and two buttons with one name share a single mark.
std::string PurchaseKey(const std::string& objectName) { return PrefKeys::kButtonClickedPrefix + objectName; }

void Show(engine::Button* button, bool shown) {
  if (button) button->gameObject().SetActive(shown);
}
}  // namespace

SpecialButtonManager::SpecialButtonManager(GameObject& owner) : engine::Behaviour(owner), balance_(owner.world()) {}

void SpecialButtonManager::Start() {
  engine::PlayerPrefs& prefs = engine::Prefs(world());
  const int stored = prefs.GetInt(PrefKeys::kAddBalanceClicks, 0);
  if (stored < 0) {
    world().log().warning("AdicionarSaldoButtonClickCount negativo (" + std::to_string(stored) + "); contando 0.");
  }
  // A negative count would grant extra clicks: -3 under a limit of 4 would allow 7.
  adicionarSaldoButtonClickCount = std::max(stored, 0);

  Show(adicionarSaldoButton.get(), false);
  // Needs the count read above; once it has reached the limit the opener stays hidden from the
  // start.
  Show(ativarSaldoButton.get(), adicionarSaldoButtonClickCount < maxAdicionarSaldoButtonClicks);
  Show(desativarSaldoButton.get(), false);
  if (GameObject* panel = painel.get()) panel->SetActive(false);

  LoadSaldo();
  UpdateCarteiraUI();

  if (engine::Button* add = adicionarSaldoButton.get())
    add->onClick().AddListener(*this, [this] { OnAdicionarSaldoButtonClick(); });
  if (engine::Button* open = ativarSaldoButton.get())
    open->onClick().AddListener(*this, [this] { AtivarSaldoButtons(); });
  if (engine::Button* close = desativarSaldoButton.get())
    close->onClick().AddListener(*this, [this] { DesativarSaldoButtons(); });

  StartCoroutine(FindAndAssignSpecialButtons());
}

void SpecialButtonManager::Update() {
  // The HUD's earnings and fuel purchases show here as soon as they are stored.
  balance_.refresh();
  showIfChanged();
}

void SpecialButtonManager::showIfChanged() {
  // Without a label this skips the update, which would otherwise log its warning every frame.
  // shownSaldo_ starts empty and so differs from any balance, 0 included.
  if (carteiraText && shownSaldo_ != balance_.value()) UpdateCarteiraUI();
}

// ---------------------------------------------------------------- balance

void SpecialButtonManager::UpdateCarteiraUI() {
  engine::Text* label = carteiraText.get();
  if (!label) {
    world().log().warning("Componente de texto para carteira não está vinculado.");
    // shownSaldo_ is left alone here, so a label linked later still gets its first text from the
    // next Update.
    return;
  }
  // Brazilian currency whatever the current culture is.
  label->setText(" " + engine::CurrentCulture(world()).formatCurrencyBRL(balance_.value()));
  shownSaldo_ = balance_.value();
}

void SpecialButtonManager::LoadSaldo() { balance_.load(); }

void SpecialButtonManager::SaveSaldo() { balance_.save(); }

void SpecialButtonManager::SaveAdicionarSaldoButtonClickCount() {
  engine::PlayerPrefs& prefs = engine::Prefs(world());
  prefs.SetInt(PrefKeys::kAddBalanceClicks, adicionarSaldoButtonClickCount);
  prefs.Save();
}

void SpecialButtonManager::OnApplicationPause(bool paused) {
  // Only going into pause saves; the resume call has nothing new to store.
  if (!paused) return;
  SaveSaldo();
  SaveAdicionarSaldoButtonClickCount();
}

void SpecialButtonManager::OnApplicationQuit() {
  SaveSaldo();
  SaveAdicionarSaldoButtonClickCount();
}

// ---------------------------------------------------------------- paid buttons

engine::Routine SpecialButtonManager::FindAndAssignSpecialButtons() {
  // The list may be filled after Start. It is checked again every 0.1 s, with an error logged each
  // time, and the buttons are set up once, from what the list holds then.
  while (specialButtons.empty()) {
    world().log().error("A lista de botões especiais está vazia.");
    co_await engine::WaitForSeconds{kListWait};
  }
  for (const SpecialButton& entry : specialButtons) setUpPaidButton(entry);
}

void SpecialButtonManager::setUpPaidButton(const SpecialButton& entry) {
  GameObject* object = entry.buttonObject.get();
  if (!object) {
    world().log().warning("Nenhum objeto de botão encontrado.");
    return;
  }
  auto* button = object->GetComponent<engine::Button>();
  if (!button) {
    world().log().warning("Nenhum componente Button encontrado no objeto: " + object->name());
    return;
  }
  // The key's presence decides, not its value. A bought button is hidden and gets no listener.
  if (engine::Prefs(world()).HasKey(PurchaseKey(object->name()))) {
    object->SetActive(false);
    world().log().info("Botão especial " + object->name() + " já foi clicado anteriormente e foi desativado.");
    return;
  }
  const int32_t price = entry.requiredSaldo;
  // The callback outlives this call, so it holds its own copy of the price and a handle instead of
  // references to the entry; if the object is gone by then, the click does nothing.
  button->onClick().AddListener(*this, [this, handle = engine::Handle<GameObject>(object), price] {
    if (GameObject* target = handle.get()) OnSpecialButtonClick(*target, price);
  });
  world().log().info("Botão especial " + object->name() + " encontrado e listener adicionado.");
}

void SpecialButtonManager::OnSpecialButtonClick(GameObject& button, int32_t requiredSaldo) {
  // The HUD may have spent money since the wallet last read the store.
  balance_.refresh();
  showIfChanged();
  // A balance equal to the price is enough: 300 buys a button of 300 and leaves 0.
  if (balance_.value() < requiredSaldo) {
    world().log().warning("Saldo insuficiente para clicar no botão especial.");
    return;
  }
  // Widened before the sign change, since the lowest int32_t has no positive counterpart in 32
  // bits.
  balance_.change(-static_cast<int64_t>(requiredSaldo));
  SaveSaldo();
  UpdateCarteiraUI();
  engine::PlayerPrefs& prefs = engine::Prefs(world());
  prefs.SetInt(PurchaseKey(button.name()), 1);
  prefs.Save();
  button.SetActive(false);
  world().log().info("Botão especial " + button.name() + " clicado e desativado.");
}

// ---------------------------------------------------------------- add-balance panel

void SpecialButtonManager::AtivarSaldoButtons() {
  engine::Button* add = adicionarSaldoButton.get();
  engine::Button* close = desativarSaldoButton.get();
  GameObject* panel = painel.get();
  // All or nothing, so the panel never opens without the button that closes it.
  if (!add || !close || !panel) return;
  add->gameObject().SetActive(true);
  close->gameObject().SetActive(true);
  panel->SetActive(true);
}

void SpecialButtonManager::DesativarSaldoButtons() {
  engine::Button* add = adicionarSaldoButton.get();
  engine::Button* close = desativarSaldoButton.get();
  if (add && close) {
    add->gameObject().SetActive(false);
    close->gameObject().SetActive(false);
  }
  if (GameObject* panel = painel.get()) panel->SetActive(false);
}

void SpecialButtonManager::closePanel() {
  Show(adicionarSaldoButton.get(), false);
  Show(desativarSaldoButton.get(), false);
  if (GameObject* panel = painel.get()) panel->SetActive(false);
}

void SpecialButtonManager::OnAdicionarSaldoButtonClick() {
  balance_.change(saldoIncrement);
  adicionarSaldoButtonClickCount = Money::add(adicionarSaldoButtonClickCount, 1);
  SaveSaldo();
  UpdateCarteiraUI();
  SaveAdicionarSaldoButtonClickCount();
  // With the defaults the fourth click brings the count to 4 and withdraws the opener, after 4 *
  // 200 = 800 granted in total.
  if (adicionarSaldoButtonClickCount >= maxAdicionarSaldoButtonClicks) Show(ativarSaldoButton.get(), false);
  // Closing after each grant means the next one needs the opener again, which is why hiding the
  // opener is enough to enforce the limit.
  closePanel();
}

void SpecialButtonManager::ResetButtonAndPanelStates() {
  engine::PlayerPrefs& prefs = engine::Prefs(world());
  prefs.DeleteKey(PrefKeys::kAddBalanceClicks);
  prefs.DeleteKey(PrefKeys::kButtonClickedPrefix);
  // The field must be cleared along with the key, or the next save on pause or quit would write
  // the old count back. The balance is not touched.
  adicionarSaldoButtonClickCount = 0;
  prefs.Save();
  Show(adicionarSaldoButton.get(), false);
  Show(ativarSaldoButton.get(), true);
  Show(desativarSaldoButton.get(), false);
  if (GameObject* panel = painel.get()) panel->SetActive(false);
}

}  // namespace Ridcore
