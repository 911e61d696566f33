#include "core/controller/sketch.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "core/shared/figures.h"
#include "core/shared/plan_text.h"

namespace controller {

namespace {

constexpr std::string_view sep = ",";

// A name inside a comment: no line ends, no end of the comment.
std::string commentSafe(std::string_view text)
{
    std::string out;
    for (char c : plantext::trimmed(text)) {
        const bool control = static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
        out += control ? ' ' : c;
        if (out.size() >= 2 && out.compare(out.size() - 2, 2, "*/") == 0)
            out.insert(out.size() - 1, " ");
    }
    return out;
}

std::string seconds(std::uint32_t ms)
{
    const std::uint32_t whole = ms / 1000;
    if (whole >= 60) {
        const std::uint32_t min = whole / 60, s = whole % 60;
        return std::to_string(min) + " min" + (s ? " " + std::to_string(s) + " s" : "");
    }
    return figures::number(ms / 1000.0, 3, sep) + " s";
}

std::string pinCode(const PinInfo& pin)
{
    return pin.label.front() == 'A' ? std::string(pin.label) : std::to_string(pin.number);
}

// Widths count characters, not the bytes of accented letters.
std::size_t characters(std::string_view text)
{
    std::size_t chars = 0;
    for (unsigned char c : text)
        chars += (c & 0xC0) != 0x80;
    return chars;
}

std::string padded(std::string text, std::size_t width)
{
    const std::size_t chars = characters(text);
    text.append(chars < width ? width - chars : 1, ' ');
    return text;
}

void head(std::string& o, const ControllerInput& in, const Program& p, std::string_view name)
{
    const BoardInfo& board = boardInfo(p.board);
    o += "/*\n";
    o += "  Presepio: " + commentSafe(name) + "\n";
    o += "  Scheda: " + std::string(board.name) + "\n";
    o += "  Scritto da luci-presepio: apri questa cartella con l'IDE di Arduino, scegli la scheda\n";
    o += "  " + std::string(board.name) + " e la porta, e premi Carica. Non servono librerie.\n\n";
    o += "  Il ciclo dura " + seconds(p.cycleMs) + " e ricomincia da solo; all'accensione parte\n";
    o += "  dall'inizio della prima fase.\n";
    for (const PhaseBudget& ph : p.phases)
        o += "    " + padded(commentSafe(ph.name), 14) + " " + padded(seconds(ph.lengthMs), 14) +
             "dissolvenza di " + seconds(ph.transitionMs) + "\n";
    o += "\n  Uscite\n";
    std::vector<std::string> whats;
    std::size_t whatWidth = 8, driverWidth = 8;
    for (const Channel& c : p.channels) {
        const ControllerGroup& g = in.groups[static_cast<std::size_t>(c.group)];
        std::string what = commentSafe(g.name);
        if (c.effect != Effect::None)
            what += " (" + std::string(effectInfo(c.effect).name) + ")";
        whatWidth = std::max(whatWidth, characters(what) + 2);
        driverWidth = std::max(driverWidth, characters(outputLimitInfo(c.driver).name) + 2);
        whats.push_back(std::move(what));
    }
    o += "    " + padded("Pin", 6) + padded("Gruppo", whatWidth) + padded("Driver", driverWidth) + "Corrente\n";
    for (std::size_t u = 0; u < p.channels.size(); ++u) {
        const Channel& c = p.channels[u];
        o += "    " + padded(std::string(c.pin.label), 6) + padded(whats[u], whatWidth) +
             padded(std::string(outputLimitInfo(c.driver).name), driverWidth) + figures::amperes(c.amps, sep) + "\n";
    }
    o += "\n  Come collegarla\n";
    switch (in.feed) {
    case BoardFeed::Usb:
        o += "  - La scheda si alimenta dalla presa USB (5 V).\n";
        break;
    case BoardFeed::Vin:
        o += "  - Il + dell'alimentazione (" + figures::volts(in.supplyVolts, sep) + ") va a Vin, il - a GND.\n";
        break;
    case BoardFeed::StepDown:
        o += "  - Un modulo step-down regolato a 5 V prima di collegarlo: il suo ingresso\n"
             "    all'alimentazione, la sua uscita + al pin 5V, la - a GND.\n";
        break;
    case BoardFeed::FiveVoltPin:
        o += "  - L'alimentatore da 5 V al pin 5V e a GND.\n";
        break;
    }
    o += "  - Mai 12 V sul pin 5V: lo brucia. Su Vin non più di 12 V.\n";
    o += "  - Massa comune: GND della scheda unito al - dell'alimentazione del presepio.\n";
    for (const DriverInfo& d : drivers()) {
        const bool used = std::any_of(p.channels.begin(), p.channels.end(),
                                      [&](const Channel& c) { return c.driver == d.limit; });
        if (used && d.usable)
            o += "  - " + std::string(outputLimitInfo(d.limit).name) + ": " + std::string(d.wiring) + ".\n";
    }
    if (std::any_of(p.channels.begin(), p.channels.end(), [](const Channel& c) { return c.driver == OutputLimit::Relay; }))
        o += "  - Se il relè scatta al contrario (moduli che si accendono con IN a GND),\n"
             "    scrivi #define RELE_ACCESO LOW in cima allo sketch.\n";
    o += "\n  Prova delle uscite\n";
    if (p.testPin)
        o += "  - Collega " + std::string(p.testPin->label) +
             " a GND con un filo e dai corrente: ogni uscita si accende da sola\n"
             "    per 3 secondi, una dopo l'altra. Togli il filo e riaccendi per il ciclo.\n";
    else
        o += "  - Non c'è un pin libero per la prova: ogni pin della scheda comanda un gruppo.\n";
    o += "  - Per vedere il ciclo più in fretta, cambia CICLO_SECONDI qui sotto (per esempio 48):\n"
         "    ogni fase e ogni dissolvenza si accorciano nella stessa misura.\n";
    o += "*/\n\n";
}

std::string moment(std::uint32_t ms) { return ms ? "T(" + std::to_string(ms) + "UL)" : "0"; }

void tables(std::string& o, const Program& p)
{
    const std::size_t n = p.phases.size(), outs = p.channels.size();
    o += "#include <avr/sleep.h>\n\n";
    o += "#ifndef CICLO_SECONDI\n#define CICLO_SECONDI " + std::to_string(p.cycleMs / 1000) + "\n#endif\n";
    o += "#ifndef RELE_ACCESO\n#define RELE_ACCESO HIGH\n#endif\n\n";
    o += "// I tempi delle tabelle sono millisecondi del ciclo del piano, che T() porta\n"
         "// al ciclo di CICLO_SECONDI mentre compila.\n";
    o += "#define PIANO_MS " + std::to_string(p.cycleMs) + "UL\n";
    o += "#define CICLO_MS (CICLO_SECONDI * 1000UL)\n";
    o += "#define T(ms) ((uint32_t)((uint64_t)(ms) * CICLO_MS / PIANO_MS))\n";
    o += "#define FASI " + std::to_string(n) + "\n";
    o += "#define USCITE " + std::to_string(outs) + "\n";
    if (p.testPin)
        o += "#define PIN_PROVA " + pinCode(*p.testPin) + "\n";
    o += "\n// Come si comporta un'uscita in una fase, q millisecondi dopo il suo inizio:\n"
         "// prima di `da` tiene `prima`; per `durata` millisecondi da `da` un'uscita PWM\n"
         "// sfuma da `prima` a `dopo` e una accesa/spenta tiene `durante`; poi `dopo`.\n";
    o += "struct Passo {\n  uint8_t prima, durante, dopo;\n  uint32_t da, durata;\n};\n\n";
    o += "const uint32_t INIZIO_FASE[FASI] PROGMEM = {";
    for (std::size_t i = 0; i < n; ++i)
        o += (i ? ", " : "") + moment(p.phases[i].startMs);
    o += "};\n\n";
    o += "// Modo: 0 acceso/spento, 1 PWM, 2 relè. Effetto: 0 nessuno, 1 fuoco, 2 stelle.\n";
    std::string pins, modes, fx;
    for (std::size_t u = 0; u < outs; ++u) {
        const Channel& c = p.channels[u];
        pins += (u ? ", " : "") + pinCode(c.pin);
        modes += (u ? ", " : "") + std::string(c.pwm ? "1" : c.driver == OutputLimit::Relay ? "2" : "0");
        fx += (u ? ", " : "") + std::to_string(effectInfo(c.effect).code);
    }
    o += "const uint8_t PIN[USCITE] PROGMEM = {" + pins + "};\n";
    o += "const uint8_t MODO[USCITE] PROGMEM = {" + modes + "};\n";
    o += "const uint8_t EFFETTO[USCITE] PROGMEM = {" + fx + "};\n\n";
    o += "const Passo PASSI[USCITE][FASI] PROGMEM = {\n";
    for (std::size_t u = 0; u < outs; ++u) {
        o += "  {";
        for (std::size_t i = 0; i < n; ++i) {
            const Step& s = p.channels[u].steps[i];
            o += std::string(i ? ", " : "") + "{" + std::to_string(s.before) + ", " + std::to_string(s.during) + ", " +
                 std::to_string(s.after) + ", " + moment(s.from) + ", " + moment(s.length) + "}";
        }
        o += "},  // " + std::string(p.channels[u].pin.label) + "\n";
    }
    o += "};\n\n";
    o += "// La radice quadrata di ogni duty, su 65535: una dissolvenza la muove in modo\n"
         "// uniforme, perché l'occhio vede la luce crescere così.\n";
    o += "const uint16_t RADICE[256] PROGMEM = {";
    for (int d = 0; d < 256; ++d)
        o += std::string(d % 12 ? " " : "\n  ") + std::to_string(fadeRoot(d)) + (d < 255 ? "," : "");
    o += "\n};\n\n";
}

// The part that never changes with the plan.
constexpr std::string_view body = R"(uint32_t inizioCiclo = 0;
uint8_t fase = 0;
uint8_t scritto[USCITE];
uint8_t quota[USCITE];
uint32_t prossimo[USCITE];
uint32_t seme = 2463534242UL;
bool prova = false;
uint32_t inizioProva = 0;

uint32_t casuale() {
  seme ^= seme << 13;
  seme ^= seme >> 17;
  seme ^= seme << 5;
  return seme;
}

uint32_t inizioFase(uint8_t f) {
  return pgm_read_dword(&INIZIO_FASE[f]);
}

uint8_t dissolvenza(uint8_t prima, uint8_t dopo, uint32_t x, uint32_t durata) {
  while (durata > 0xFFFFUL) {
    durata >>= 1;
    x >>= 1;
  }
  uint32_t f = (x << 16) / durata;
  uint32_t a = pgm_read_word(&RADICE[prima]);
  uint32_t b = pgm_read_word(&RADICE[dopo]);
  uint32_t l = b >= a ? a + (((b - a) * f) >> 16) : a - (((a - b) * f) >> 16);
  uint32_t quadrato = (l * l) >> 16;
  return (quadrato * 255 + 32767) / 65535;
}

uint8_t effetto(uint8_t u, uint8_t v, uint32_t adesso) {
  uint8_t e = pgm_read_byte(&EFFETTO[u]);
  if (e == 0)
    return v;
  if ((int32_t)(adesso - prossimo[u]) >= 0) {
    uint32_t r = casuale();
    if (e == 1) {
      quota[u] = r & 0xFF;
      prossimo[u] = adesso + FUOCO_MS + (r >> 8) % (FUOCO_VARIA_MS + 1);
    } else {
      quota[u] = (r >> 8) % STELLE_UNA_SU == 0;
      prossimo[u] = adesso + STELLE_MS + (r >> 16) % (STELLE_VARIA_MS + 1);
    }
  }
  if (e == 1) {
    uint16_t basso = v / 2;
    uint16_t alto = v + v / 2;
    if (alto > 255)
      alto = 255;
    return basso + (alto - basso) * quota[u] / 255;
  }
  return quota[u] ? v / 4 : v;
}

void scrivi(uint8_t u, uint8_t v) {
  if (v == scritto[u])
    return;
  scritto[u] = v;
  uint8_t pin = pgm_read_byte(&PIN[u]);
  uint8_t modo = pgm_read_byte(&MODO[u]);
  if (modo == 1)
    analogWrite(pin, v);
  else if (modo == 2)
    digitalWrite(pin, v ? RELE_ACCESO : !RELE_ACCESO);
  else
    digitalWrite(pin, v ? HIGH : LOW);
}

void setup() {
  for (uint8_t u = 0; u < USCITE; u++) {
    uint8_t pin = pgm_read_byte(&PIN[u]);
    pinMode(pin, OUTPUT);
    digitalWrite(pin, pgm_read_byte(&MODO[u]) == 2 ? !RELE_ACCESO : LOW);
    scritto[u] = 0;
  }
#ifdef PIN_PROVA
  pinMode(PIN_PROVA, INPUT_PULLUP);
  delayMicroseconds(100);
  prova = digitalRead(PIN_PROVA) == LOW;
#endif
  inizioProva = millis();
  inizioCiclo = millis();
}

// La prova: ogni uscita da sola, piena, per 3 secondi, una dopo l'altra.
void provaUscite(uint32_t adesso) {
  uint8_t accesa = ((adesso - inizioProva) / 3000UL) % USCITE;
  for (uint8_t u = 0; u < USCITE; u++)
    scrivi(u, u == accesa ? 255 : 0);
}

// Fino al prossimo tick di millis() la scheda dorme: i timer e il PWM vanno
// avanti, e non c'è niente da cambiare prima.
void aspetta() {
  set_sleep_mode(SLEEP_MODE_IDLE);
  sleep_mode();
}

void loop() {
  uint32_t adesso = millis();
  if (prova) {
    provaUscite(adesso);
    aspetta();
    return;
  }
  while (adesso - inizioCiclo >= CICLO_MS)
    inizioCiclo += CICLO_MS;
  uint32_t t = adesso - inizioCiclo;
  if (t < inizioFase(fase))
    fase = 0;
  while (fase + 1 < FASI && t >= inizioFase(fase + 1))
    fase++;
  uint32_t q = t - inizioFase(fase);
  for (uint8_t u = 0; u < USCITE; u++) {
    Passo p;
    memcpy_P(&p, &PASSI[u][fase], sizeof p);
    uint8_t v;
    if (q < p.da)
      v = p.prima;
    else if (q - p.da >= p.durata)
      v = p.dopo;
    else if (pgm_read_byte(&MODO[u]) == 1)
      v = dissolvenza(p.prima, p.dopo, q - p.da, p.durata);
    else
      v = p.durante;
    scrivi(u, effetto(u, v, adesso));
  }
  aspetta();
}
)";

}  // namespace

std::string sketchName(std::string_view planName)
{
    static constexpr std::pair<std::string_view, char> accented[] = {
        {"à", 'a'}, {"á", 'a'}, {"è", 'e'}, {"é", 'e'}, {"ì", 'i'}, {"í", 'i'}, {"ò", 'o'}, {"ó", 'o'},
        {"ù", 'u'}, {"ú", 'u'}, {"À", 'A'}, {"È", 'E'}, {"É", 'E'}, {"Ì", 'I'}, {"Ò", 'O'}, {"Ù", 'U'},
    };
    std::string out;
    for (std::size_t i = 0; i < planName.size() && out.size() < 63;) {
        const unsigned char c = static_cast<unsigned char>(planName[i]);
        char put = '_';
        std::size_t take = 1;
        if (std::isalnum(c) && c < 0x80)
            put = static_cast<char>(c);
        else
            for (const auto& [from, to] : accented)
                if (planName.substr(i, from.size()) == from) {
                    put = to;
                    take = from.size();
                }
        if (c >= 0x80 && take == 1)
            while (i + take < planName.size() && (static_cast<unsigned char>(planName[i + take]) & 0xC0) == 0x80)
                ++take;
        if (put != '_' || (!out.empty() && out.back() != '_'))
            out += put;
        i += take;
    }
    while (!out.empty() && out.back() == '_')
        out.pop_back();
    if (out.empty() || !std::isalpha(static_cast<unsigned char>(out.front())))
        out = "presepio" + std::string(out.empty() || out.front() == '_' ? "" : "_") + out;
    return out.substr(0, 63);
}

Sketch exportSketch(const ControllerInput& input, const Program& program, std::string_view planName)
{
    Sketch s;
    s.folder = sketchName(planName);
    s.fileName = s.folder + ".ino";
    if (!program.ok()) {
        for (const std::string& e : program.errors)
            s.error += (s.error.empty() ? "" : "\n") + e;
        return s;
    }
    if (program.channels.empty()) {
        s.error = "Nessun gruppo ha un'uscita della scheda: non c'è niente da programmare.";
        return s;
    }
    s.text.reserve(16384 + program.channels.size() * program.phases.size() * 48);
    head(s.text, input, program, planName.empty() ? std::string_view(s.folder) : planName);
    tables(s.text, program);
    s.text += "#define FUOCO_MS " + std::to_string(fireStepMs) + "\n";
    s.text += "#define FUOCO_VARIA_MS " + std::to_string(fireStepSpreadMs) + "\n";
    s.text += "#define STELLE_MS " + std::to_string(starStepMs) + "\n";
    s.text += "#define STELLE_VARIA_MS " + std::to_string(starStepSpreadMs) + "\n";
    s.text += "#define STELLE_UNA_SU " + std::to_string(starChance) + "\n\n";
    s.text += body;
    return s;
}

}  // namespace controller
