// CPU cost of turning a HUD's draw commands into overlay quads: panels and
// icons plus labels laid out with the font atlas.
#include <benchmark/benchmark.h>

#include "engine/render/gl/CanvasDrawListBuilder.h"
#include "engine/render/gl/TextLayout.h"
#include "engine/ui/UiDrawCommand.h"

using namespace engine;

namespace {

// The corners run round the rectangle from (x, y). For x = 120, y = 36, w = 110 and h = 32 they
// are (120, 36), (230, 36), (230, 68) and (120, 68).
UiDrawCommand command(UiDrawKind kind, float x, float y, float w, float h) {
  UiDrawCommand c;
  c.kind = kind;
  c.corners = {Vec2(x, y), Vec2(x + w, y), Vec2(x + w, y + h), Vec2(x, y + h)};
  return c;
}

void BM_CanvasDrawList(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<UiDrawCommand> commands;
  for (int i = 0; i < count; ++i) {
    // A grid of 10 columns and 20 rows: item 57 lands at x = 840, y = 180. 200 items fill it
    // exactly, and more would wrap round onto the first row.
    const float x = static_cast<float>(i % 10) * 120, y = static_cast<float>(i / 10 % 20) * 36;
    commands.push_back(command(UiDrawKind::Image, x, y, 110, 32));
    UiDrawCommand label = command(UiDrawKind::Text, x, y, 110, 32);
    label.text = "Velocidade 120";
    label.fontSize = 16;
    label.alignment = TextAnchor::MiddleCenter;
    commands.push_back(label);
  }
  // The atlas is loaded before the loop, so file reading is not part of the cost.
  const FontAtlas font = FontAtlas::fromFile(FontAtlas::kDefaultFontPath);
  CanvasDrawListBuilder builder(font);
  FrameDrawList frame;
  for (auto _ : state) {
    // The same list is emptied and refilled, so each pass builds the commands from scratch.
    frame.clear();
    builder.build(commands, frame);
    benchmark::DoNotOptimize(frame.overlays.data());
  }
  // Each item is one image and one label, so 200 items count as 400 commands per iteration.
  state.SetItemsProcessed(state.iterations() * count * 2);
}
BENCHMARK(BM_CanvasDrawList)->Arg(20)->Arg(200);

void BM_TextLayoutParagraph(benchmark::State& state) {
  const std::string text =
      "Pilote pela cidade, desvie do trânsito e chegue ao destino antes que o tempo acabe. "
      "Ganhe moedas a cada entrega e troque a sua moto na garagem.";
  const FontAtlas font = FontAtlas::fromFile(FontAtlas::kDefaultFontPath);
  TextLayout layout(font);
  TextStyle style;
  style.fontSize = 18;
  style.wrap = true;
  TextLayoutResult out;
  for (auto _ : state) {
    layout.layout(text, style, {0, 0}, {300, 200}, out);
    benchmark::DoNotOptimize(out.glyphs.data());
  }
  // Throughput is in UTF-8 bytes, not characters: "trânsito" has 8 letters but 9 bytes.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_TextLayoutParagraph);

}  // namespace
