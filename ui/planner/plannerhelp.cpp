#include "ui/planner/plannerhelp.h"

#include <QGuiApplication>
#include <QKeySequence>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <cmath>

#include "core/shared/figures.h"
#include "core/calculator/notice.h"
#include "core/planner/ledcurve.h"
#include "core/planner/plan.h"
#include "core/shared/numtext.h"
#include "ui/planner/planmodel.h"
#include "ui/shared/geometry.h"
#include "ui/shared/utf8.h"

namespace {

// Room for the text at about sixty characters a line, within a 1366x768
// screen with its panel and the window's frame.
constexpr QSize startSize(620, 640);

QString header(PlanModel::Column column)
{
    return PlanModel::columnTitle(column);
}

QString number(const std::string& text, const QString& separator)
{
    return QString::fromStdString(figures::number(readPlanNumber(text), separator.toStdString()));
}

// "rosso 2 V, arancione 2 V, ...": the colours with a typical voltage.
QString typicalVoltages(const QString& separator)
{
    QStringList parts;
    for (const LedColourInfo& info : ledColours())
        if (!info.typicalVf.empty())
            parts << QStringLiteral("%1 %2 V").arg(QString::fromUtf8(info.name.data(), qsizetype(info.name.size())),
                                                   number(std::string(info.typicalVf), separator));
    return parts.join(QStringLiteral(", "));
}


QString figure(double value, const QString& separator)
{
    return QString::fromStdString(figures::number(value, separator.toStdString()));
}

// A share as a percentage: "5 %", "63 %".
QString percent(double share, const QString& separator)
{
    return QString::fromStdString(figures::percentage(share * 100, separator.toStdString()));
}

// The supply kinds as the Tipo list names them, in its order.
QString kindNames()
{
    QStringList names;
    for (const SupplyKindInfo& k : supplyKinds())
        names << QStringLiteral("«%1»").arg(QString::fromUtf8(k.name.data(), qsizetype(k.name.size())));
    return names.join(QStringLiteral(", "));
}

// "le alcaline perdono da sole circa il 2 % all'anno, ...": each
// chemistry's self-discharge as the core says it.
QString selfDischarges()
{
    QStringList parts;
    for (const ChemistryInfo& c : chemistries())
        parts << QString::fromUtf8(c.selfDischargeText.data(), qsizetype(c.selfDischargeText.size()));
    return parts.join(QStringLiteral(", "));
}

struct ColumnHelp {
    PlanModel::Column column;
    QString text;
};

// What each column of the groups table means, in the table's order.
std::vector<ColumnHelp> columnHelp(const QString& separator)
{
    return {
        {PlanModel::Nome, QStringLiteral("Il nome del gruppo di luci, per esempio «Stelle» o «Capanna»: lo si "
                                         "ritrova nella lista della spesa e sulla pagina stampata.")},
        {PlanModel::Tipo,
         QStringLiteral("Che cosa è il gruppo: LED con la loro resistenza, calcolata qui, oppure una parte già "
                        "pronta (una striscia LED, LED già con resistenza, LED tremolanti, un carico fisso come "
                        "il controllore o una pompa). Le celle che un tipo non usa sono grigie; la tensione "
                        "nominale e, per una striscia, la lunghezza, il segmento e i watt per metro si scrivono "
                        "accanto al testo del gruppo scelto.")},
        {PlanModel::Colore, QStringLiteral("Il colore dei LED, che dà la tensione tipica di un LED acceso: %1. "
                                           "Per «altro» la tensione va scritta nella colonna «%2».")
                                .arg(typicalVoltages(separator), header(PlanModel::TensioneLed))},
        {PlanModel::TensioneLed,
         QStringLiteral("La tensione di un LED acceso, in volt, come la indica chi lo vende. Vuota vale quella "
                        "tipica del colore, scritta in grigio.")},
        {PlanModel::Corrente,
         QStringLiteral("La corrente di ogni LED in milliampere, non in ampere: 20 per un comune LED da 5 mm, "
                        "da 5 a 10 per una luce più tenue. Scrivere 0,02 vorrebbe dire due centesimi di "
                        "milliampere.")},
        {PlanModel::NumeroLed,
         QStringLiteral("Quanti LED ha il gruppo, tutti dello stesso colore e con la stessa corrente.")},
        {PlanModel::LedPerStringa,
         QStringLiteral("Quanti LED vanno in serie in ogni stringa. Vuota vale la proposta del programma, in "
                        "grigio: i LED più che l'alimentazione regge, lasciando ai LED al massimo l'%1 della "
                        "sua tensione. «Proponi collegamento» scrive la proposta nella cella.")
             .arg(percent(ledShareLimit, separator))},
        {PlanModel::Stringhe,
         QStringLiteral("Quante stringhe in parallelo servono per tutti i LED del gruppo. Se i LED non si "
                        "dividono in parti uguali, l'ultima stringa è più corta: «2 stringhe: 1 da 3 LED e 1 da "
                        "2 LED».")},
        {PlanModel::Esatta,
         QStringLiteral("La resistenza calcolata per una stringa, in ohm: la tensione di alimentazione meno "
                        "quella dei LED della stringa, divisa per la corrente. Con due tipi di stringa ci sono "
                        "due valori separati da «/»: il primo per le stringhe più lunghe, il secondo per quella "
                        "più corta.")},
        {PlanModel::DaUsare,
         QStringLiteral("La resistenza da comprare e montare, una per ogni stringa: un valore della serie E12, "
                        "nello stesso ordine della colonna «%1». Su verde, o con la parola «sicuro»: vedi sotto.")
             .arg(header(PlanModel::Esatta))},
        {PlanModel::Bande,
         QStringLiteral("Gli anelli colorati della resistenza da usare: prima cifra, seconda cifra e numero "
                        "di zeri; il quarto anello, oro, è la tolleranza del 5 %. La finestra «Tabelle» della "
                        "calcolatrice disegna ogni valore in grande.")},
        {PlanModel::Classe,
         QStringLiteral("La potenza della resistenza da chiedere al negozio, per esempio 1/4 W: regge almeno il "
                        "doppio di quella che la resistenza dissipa. «scalda», su arancio: alla tensione più alta "
                        "dell'alimentazione la resistenza dissiperebbe più di metà di quella classe, e la classe "
                        "indicata è già quella dopo; va tenuta lontana da muschio, sughero e paglia.")},
        {PlanModel::AllaSera,
         QStringLiteral("La corrente di ogni stringa, con la resistenza da usare, dalla tensione più bassa a "
                        "quella più alta che l'alimentazione dà davvero: le pile da nuove a scariche, un "
                        "alimentatore tra il carico pieno e quello leggero. Su arancio quando alla tensione più "
                        "alta supera il massimo del LED (%1 mA, o la corrente chiesta se è più alta), quando alla "
                        "più bassa scende sotto %2 mA e il gruppo resta quasi al buio, o quando la resistenza "
                        "scalda; il motivo è nel suggerimento della cella. Sotto %3 mA un LED, accanto alle altre "
                        "luci della scena, sembra spento. Con meno corrente di quella chiesta un LED vuole meno "
                        "tensione della sua, con più corrente ne vuole di più: queste correnti seguono la curva "
                        "tipica del suo colore, come le misurerebbe un tester. Per le parti già pronte dice se a "
                        "quelle tensioni funzionano.")
             .arg(figure(ledMaximumMa, separator), figure(lowestPlausibleMa, separator), figure(ledDarkMa, separator))},
        {PlanModel::CorrenteReale,
         QStringLiteral("La corrente che passa davvero nei LED di una stringa con la resistenza da usare: un "
                        "valore E12 non dà mai esattamente quella chiesta.")},
        {PlanModel::PotenzaReale,
         QStringLiteral("La potenza che la resistenza trasforma in calore, in watt.")},
        {PlanModel::Avvisi,
         QStringLiteral("Gli avvisi del gruppo: un valore letto in modo insolito, una corrente strana, il "
                        "margine scarso, il filo; poi che cosa accade alla tensione più bassa e più alta "
                        "dell'alimentazione.")},
    };
}

QString columnsSection(const QString& separator)
{
    QString items;
    for (const ColumnHelp& c : columnHelp(separator))
        items += QStringLiteral("<dt><b>%1</b></dt><dd style=\"margin-bottom: 6px\">%2</dd>").arg(header(c.column).toHtmlEscaped(), c.text);
    return QStringLiteral("<h3>Le colonne dei gruppi</h3><p>Una riga per ogni gruppo di LED uguali. Le prime "
                          "colonne si scrivono; le altre le calcola il programma a ogni modifica.</p><dl>%1</dl>")
        .arg(items);
}

}  // namespace

QString PlannerHelp::html(const QString& separator)
{
    const QString start = QStringLiteral(
        "<h2>Il progetto delle luci del presepio</h2>"
        "<p>Il progetto calcola, per ogni gruppo di LED, come collegarli e quali resistenze comprare, e dice "
        "se l'alimentazione basta per tutti.</p>"
        "<h3>Per cominciare</h3>"
        "<p>Il modo più rapido è aprire il presepio d'esempio dal menu <b>File</b> e cambiarlo a piacere.</p>"
        "<p>Per un progetto nuovo: nel riquadro <b>Alimentazione</b> si sceglie il tipo "
        "(alimentatore, trasformatore, pile o power bank) e il modello, oppure «Altro» e si scrive la "
        "tensione. Poi <b>Aggiungi gruppo</b> (Alt+I) per ogni gruppo di luci e si riempie la sua riga: nome, colore, corrente e numero di LED bastano. "
        "<b>Lista della spesa</b> elenca quello che serve comprare.</p>"
        "<p>Per scrivere in una cella: F2 o un tasto qualsiasi; Invio conferma, Esc annulla. Ctrl+Freccia "
        "su e Ctrl+Freccia giù spostano il gruppo scelto.</p>");

    const QString numbers = QStringLiteral(
        "<h3>Come si scrivono i numeri</h3>"
        "<p>In tutte le caselle del progetto «4,5» e «4.5» valgono entrambi quattro e mezzo. Le migliaia si "
        "scrivono senza separatore: 1500, non 1.500, che vale uno e mezzo. Le tensioni sono in volt (V), "
        "le correnti in milliampere (mA), la capacità di una batteria in milliampere ora (mAh).</p>");

    const QString supply = QStringLiteral(
        "<h3>L'alimentazione e i totali</h3>"
        "<p>Per un alimentatore, la <b>corrente nominale</b> scritta sull'alimentatore è facoltativa: con "
        "essa il programma dice se basta; senza, propone quella da comprare. Per una batteria o un power "
        "bank, la <b>capacità</b> e le <b>ore per sera</b> danno una stima delle ore di luce e delle sere.</p>"
        "<p>I <b>Totali</b> sommano i gruppi che si possono accendere: la corrente e la potenza che "
        "l'alimentazione deve dare, la potenza che arriva ai LED e il rendimento, la parte che non si perde "
        "in calore nelle resistenze.</p>"
        "<h3>Le fasi del ciclo</h3>"
        "<p>Modifica › <b>Fasi del ciclo…</b> elenca le fasi (alba, giorno, tramonto, notte) con la loro "
        "durata in per cento: si rinominano, si aggiungono, si tolgono e si spostano. Accanto al gruppo "
        "scelto, «Sempre acceso», oppure per ogni fase se è acceso e con quale luminosità. L'alimentatore "
        "va scelto per la fase più pesante, la batteria dura secondo la corrente media del ciclo; il "
        "grafico accanto ai totali mostra la corrente di ogni fase e i gruppi accesi.</p>"
        "<p>Le <b>linee</b> sono tensioni più basse fatte dall'alimentazione, fino a quattro, ognuna col suo "
        "regolatore lineare o modulo step-down: per esempio una linea a 5 V per il fuoco e una a 12 V per la "
        "striscia con un trasformatore da 12 V~. Sotto l'alimentazione, «Linee» sceglie la linea mostrata, "
        "«+» ne aggiunge una e «−» toglie quella mostrata, poi il tipo, la tensione e il rendimento. Accanto "
        "al gruppo scelto si sceglie che cosa lo alimenta: l'alimentazione o una linea, per nome («dalla "
        "linea 5 V»). Una linea tolta rimette i suoi gruppi sull'alimentazione, e la barra in basso dice "
        "quali; Annulla la rimette. Ogni linea ha il suo calore e i suoi pezzi nella lista. La <b>Tabella del "
        "controllore</b>, sotto la tabella, sceglie la scheda (Arduino Uno, Nano, Mega 2560) e come è "
        "alimentata, e con «Proponi uscite» dà un pin a ogni gruppo. Per ogni gruppo dice le fasi, la "
        "corrente e se supera il limite dell'uscita; nelle sue celle si scrivono il pin, il modulo, "
        "l'effetto (fuoco, stelle, cometa, eventi per un relè), la seconda uscita di un fuoco, il ritardo "
        "nella fase, una dissolvenza più lenta e i momenti di un evento. Una cella grigia è una che il gruppo "
        "non usa: il suggerimento dice perché. Sotto, che cosa dice il programma della scheda: che cosa "
        "impedisce di scrivere lo sketch, la corrente della scheda e il calore del suo regolatore. In "
        "Modifica › Fasi del ciclo si scrivono la durata del ciclo in minuti e la dissolvenza di ogni fase "
        "in secondi. I <b>Collegamenti del controllore</b>, accanto, la disegnano: la "
        "scheda con i suoi pin, come è alimentata, il modulo di ogni uscita, i fili di ogni gruppo e la massa "
        "comune. Il foglio stampato li aggiunge, con la pagina «Prima accensione»: un ramo alla volta, che cosa "
        "legge il multimetro su ogni resistenza e la prova delle uscite.</p>"
        "<p>La <b>Linea del tempo</b> (menu Finestra) disegna un ciclo intero: una riga per gruppo, con la sua "
        "luce nel tempo, le dissolvenze come rampe, il tremolio di un fuoco o delle stelle come una fascia, "
        "le fasi e i loro orari sopra. Finestra › <b>Anteprima del ciclo</b> lo fa scorrere più in fretta del "
        "vero, ogni gruppo una luce del suo colore: si ferma, si cambia velocità e si trascina il cursore del "
        "tempo per vedere un momento preciso.</p>");

    const QString wiring = QStringLiteral(
        "<h3>Come si collegano le stringhe</h3>"
        "<ul>"
        "<li>Ogni stringa comincia dal <b>+</b> dell'alimentazione con la sua resistenza; dopo la resistenza "
        "vengono i LED della stringa in serie, uno dopo l'altro.</li>"
        "<li>Ogni LED ha l'<b>anodo</b>, la gamba più lunga, verso il + e la resistenza, e il <b>catodo</b>, "
        "la gamba più corta dal lato piatto del bordo, verso il LED seguente. Il catodo dell'ultimo LED va "
        "al <b>−</b>.</li>"
        "<li>Le stringhe di un gruppo sono in <b>parallelo</b>: tutte tra il + e il −, ognuna con la sua "
        "resistenza. Una resistenza sola per più stringhe non va: la corrente si dividerebbe male tra le stringhe.</li>"
        "<li>Un LED girato al contrario resta spento, e con lui la sua stringa.</li>"
        "</ul>");

    const QString choice = QStringLiteral(
        "<h3>Il verde e «sicuro»</h3>"
        "<p>La resistenza esatta di rado è un valore che si compra: si usa un valore della serie E12.</p>"
        "<ul>"
        "<li><b>Su verde</b>: c'è un valore E12 entro il 10 % in più o in meno di quella esatta, e si usa "
        "quello: la corrente resta vicina a quella chiesta.</li>"
        "<li><b>«sicuro»</b>: nessun valore E12 è entro il 10 %. Si usa il valore E12 subito più alto di "
        "quella esatta, così la corrente resta uguale o più bassa di quella chiesta e il LED non soffre. "
        "Il valore sicuro si usa anche quando il margine è scarso, cioè quando i LED di una stringa prendono "
        "più dell'%1 della tensione: allora la corrente cambia molto con la tensione.</li>"
        "</ul>")
                               .arg(percent(ledShareLimit, separator));

    const QString unlit = QStringLiteral(
        "<h3>Perché una riga non si accende</h3>"
        "<p>Quando un gruppo non si può accendere, il motivo prende il posto delle sue celle calcolate e il "
        "gruppo resta fuori dai totali. I motivi:</p>"
        "<ul>"
        "<li>manca la tensione di alimentazione, oppure è zero;</li>"
        "<li>l'alimentazione non supera la tensione dei LED: un LED si accende solo se l'alimentazione supera "
        "la sua tensione, una stringa solo se supera la somma delle tensioni dei suoi LED. Meno LED per "
        "stringa, o «Proponi collegamento», risolvono;</li>"
        "<li>una tensione del LED, una corrente o un numero di LED vuoti, zero o che non sono numeri; per il "
        "colore «altro» la tensione del LED va scritta;</li>"
        "<li>i LED per stringa sono meno di 1;</li>"
        "<li>la corrente è così bassa che la resistenza supera il valore più alto della tabella.</li>"
        "</ul>");

    const QString evening = QStringLiteral(
        "<h3>L'alimentazione vera, la sera</h3>"
        "<p>Il <b>Tipo</b> dell'alimentazione è uno di questi: %1. I risultati della tabella sono calcolati alla "
        "tensione dell'etichetta (per un trasformatore a quella raddrizzata, con ponte e condensatore); accanto "
        "alle linee il riquadro dice da quale a quale tensione l'alimentazione va davvero e perché, e "
        "la colonna «%2» dice che cosa fa ogni stringa a quelle tensioni.</p>"
        "<ul>"
        "<li>Un alimentatore <b>stabilizzato</b> tiene la sua tensione entro il %3 in più o in meno.</li>"
        "<li>Uno <b>non stabilizzato</b> senza carico dà circa il %4 in più: un «12 V» arriva a circa %7 V.</li>"
        "<li>Un <b>trasformatore</b> dà tensione alternata: raddrizzata diventa circa %8 volte quella "
        "dell'etichetta, meno %9 V dei due diodi del ponte, e senza carico un piccolo trasformatore dà "
        "qualcosa in più della sua etichetta. Senza ponte raddrizzatore non può accendere LED.</li>"
        "<li>Per questi due la tensione più alta è quella misurata con il tester senza nulla collegato, se "
        "è scritta in «misurata a vuoto»; altrimenti quella tipica dei piccoli apparecchi.</li>"
        "<li>Un <b>trasformatore elettronico</b>, quello delle lampade alogene, parte solo con un carico "
        "minimo, di solito %10 W: i LED da soli non lo accendono.</li>"
        "<li>Le <b>pile</b> (alcaline, NiMH o al piombo, nella casella «Pile») partono più alte da nuove e "
        "scendono scaricandosi.</li>"
        "<li>Un <b>power bank</b> dà circa il %5 dei mAh scritti sull'etichetta, che contano la sua cella "
        "interna, e sotto la corrente scritta in «Resta acceso da» si spegne da solo dopo qualche secondo "
        "(vuota vale %6 mA, la più bassa che si trova; molti ne vogliono di più): il riquadro Totali dice "
        "come evitarlo.</li>"
        "</ul>"
        "<p>La proposta dei LED per stringa è fatta alla tensione dell'etichetta; la resistenza è poi "
        "controllata alla tensione più alta. Con un alimentatore non stabilizzato o un trasformatore, che con "
        "poco carico stanno sempre lì, se i LED prenderebbero più del loro massimo si usa un valore più alto: "
        "la cella «R da usare» lo dice per ultimo e non è su verde. Con le altre alimentazioni la cella resta "
        "quella calcolata, la colonna «%2» è su arancio e gli avvisi dicono il valore sicuro. Ciò che accade "
        "alle due estremità è negli avvisi del gruppo, nel suggerimento della cella e sulla pagina stampata, "
        "sotto la tabella.</p>"
        "<p>Con una batteria o un power bank il grafico accanto ai totali mostra la <b>luce</b> della scena, in "
        "per cento di quella a pile nuove, lungo le ore di accensione: la linea «metà luce» è quando la luce è "
        "scesa a metà, «spenta» quando scende sotto il %12 di quella iniziale e non si vede più, o quando la "
        "batteria è vuota; le tacche sull'asse delle ore "
        "segnano la fine di ogni sera. Con le fasi del ciclo conta la corrente media. È una stima, dalla curva "
        "di scarica tipica delle pile scelte, e conta anche quanto le pile perdono da sole, che pesa nelle "
        "stime lunghe: %11.</p>")
                                .arg(kindNames(), header(PlanModel::AllaSera), percent(regulatedTolerance, separator),
                                     percent(unregulatedNoLoadRise, separator), percent(powerBankUsableShare, separator),
                                     figure(powerBankKeepOnMa, separator))
                                .arg(figure(12 * (1 + unregulatedNoLoadRise), separator))
                                .arg(figure(1.41, separator), figure(bridgeDropVolts, separator))
                                .arg(figure(electronicMinimumLoadW, separator), selfDischarges(),
                                     percent(eveningOutLight, separator));

    const QString parts = QStringLiteral(
        "<h3>LED tremolanti e LED già con resistenza</h3>"
        "<ul>"
        "<li>Un <b>LED tremolante</b> funziona da %1 V fino alla tensione più alta scritta sulla sua "
        "confezione. Con un'alimentazione più alta ogni pezzo ha la <b>sua resistenza</b>, calcolata per "
        "circa %2 V e la sua corrente: una sola resistenza per più LED tremolanti li farebbe tremolare "
        "insieme. Con un alimentatore non stabilizzato o un trasformatore, che con poco carico salgono, la "
        "resistenza c'è anche quando l'etichetta è entro il suo massimo ma la tensione a vuoto no, ed è "
        "scelta per quella. Con le altre alimentazioni, che passano il massimo solo con le pile nuove o al "
        "limite della tolleranza, alla tensione dell'etichetta non serve: la colonna «%4» è su arancio e "
        "dice quale resistenza lo terrebbe sicuro anche lì.</li>"
        "<li>Un <b>LED già con resistenza</b> vuole la sua tensione, entro il %3 in più o in meno. Con "
        "un'alimentazione più alta ogni pezzo ha in serie una <b>resistenza in più</b>, per i volt di troppo "
        "alla sua corrente; con una più bassa resta fioco o spento, perché una resistenza toglie tensione e "
        "non ne aggiunge. Se supera la sua tensione solo a vuoto non ha la resistenza in più, che alla sua "
        "tensione lo lascerebbe fioco: la colonna «%4» è su arancio e dice che a vuoto si brucia.</li>"
        "</ul>"
        "<p>Queste resistenze sono nella lista della spesa con le altre, una per pezzo.</p>")
                              .arg(figure(flickerLowestVolts, separator), figure(flickerForwardVolts, separator),
                                   percent(partVoltageTolerance, separator), header(PlanModel::AllaSera));

    const QString sources = QStringLiteral(
        "<h3>Da dove vengono i numeri</h3>"
        "<ul>"
        "<li><b>Le curve dei LED</b>: i fogli tecnici dei LED da 3 e 5 mm danno in cifre la tensione a %1 mA "
        "e il resto solo in un grafico: i punti a 1, 5 e 10 mA di ogni colore sono una <b>stima</b> della "
        "forma tipica del suo tipo di LED. Le misure pubblicate su "
        "breder.org («Measuring the Forward Voltage Drop of LEDs», LED da 3 e 5 mm con %2 ohm su %3 V) "
        "stanno entro il %4 da essa. Un verde sotto %5 V è il vecchio tipo, e segue la curva del giallo.</li>"
        "<li><b>La tensione a vuoto</b>: un alimentatore «9 V 500 mA» misurato a %6 V senza carico (una nota "
        "di assistenza su music-group.force.com) e risposte su instructables.com e forums.parallax.com per "
        "il %7 in più; il %8 di un trasformatore è una stima per quelli da qualche decina di VA, mentre i "
        "più piccoli salgono di più (il foglio tecnico del toroidale PTC7 da 7 VA: 12 V a pieno carico, "
        "%9 V a vuoto).</li>"
        "<li><b>Quanto le pile perdono da sole</b>: la voce inglese di Wikipedia sulle NiMH, le alcaline "
        "vendute per «fino a 10 anni in magazzino», help.batteryclerk.com per il piombo sigillato.</li>"
        "</ul>")
                                .arg(figure(20, separator), figure(998, separator), figure(5.22, separator),
                                     percent(0.05, separator), figure(gapGreenBelowVolts, separator),
                                     figure(13.6, separator), percent(unregulatedNoLoadRise, separator),
                                     percent(transformerNoLoadRise, separator), figure(15.6, separator));

    const QString wires = QStringLiteral(
        "<h3>Fili e fusibili</h3>"
        "<p>Accanto al gruppo scelto, <b>Filo (m)</b> è la lunghezza del filo dall'alimentazione al gruppo, "
        "solo andata, e <b>Sezione</b> la sua sezione: «0,14» o «0,14 mm²», «AWG 26», oppure «smaltato 0,1 mm» "
        "con il diametro; l'elenco offre i fili che si comprano. Il programma conta andata e ritorno, dice "
        "quanta tensione si perde nel filo e quanto scende la corrente, e propone la sezione più sottile che "
        "perde al massimo la <b>caduta massima nei fili</b> scritta nel riquadro Alimentazione.</p>"
        "<p>Per ogni gruppo c'è un <b>fusibile</b> proposto, almeno %1 volte la sua corrente ma non più di "
        "quanto il suo filo regge, e un fusibile generale subito dopo l'alimentatore; fusibili e fili sono "
        "nella lista della spesa.</p>"
        "<p>I presepi bruciano: spegnere quando non c'è nessuno, tenere resistenze e alimentatori lontani da "
        "muschio, sughero e paglia, e un fusibile per ogni ramo. La pagina stampata lo ricorda.</p>")
                              .arg(figure(fuseLoadFactor, separator));

    return start + numbers + columnsSection(separator) + wiring + choice + unlit + supply + evening + parts + wires +
           sources;
}

PlannerHelp::PlannerHelp(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("PlannerHelp"));
    setWindowTitle(QStringLiteral("Aiuto — Progetto del presepio"));
    setAccessibleName(QStringLiteral("Aiuto del progetto"));
    setAttribute(Qt::WA_DeleteOnClose);

    txtAiuto = new QTextBrowser(this);
    txtAiuto->setObjectName(QStringLiteral("txtAiuto"));
    txtAiuto->setAccessibleName(QStringLiteral("Guida al progetto del presepio"));
    txtAiuto->setAccessibleDescription(
        QStringLiteral("Le colonne, il collegamento delle stringhe, il verde e «sicuro», le righe che non si "
                       "accendono, come si scrivono i numeri e come cominciare"));
    txtAiuto->setOpenLinks(false);
    txtAiuto->document()->setDocumentMargin(12);
    txtAiuto->setHtml(html(italianComma()));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(txtAiuto);
    resize(sizeHint());

    auto* close = new QShortcut(QKeySequence::Cancel, this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
}

QSize PlannerHelp::sizeHint() const
{
    QSize size = startSize;
    if (const QScreen* s = screen())
        size = size.boundedTo(s->availableSize() * 9 / 10);
    return size;
}

PlannerHelp* PlannerHelp::showFor(QWidget* planner)
{
    static QPointer<PlannerHelp> unowned;
    PlannerHelp* help = planner ? planner->findChild<PlannerHelp*>(QString(), Qt::FindDirectChildrenOnly)
                                : unowned.data();
    if (!help) {
        help = new PlannerHelp(planner);
        if (planner)
            placeAsideWhenFirstShown(help, planner);
        else
            centreWhenFirstShown(help);
        unowned = planner ? unowned.data() : help;
    }
    help->setWindowState(help->windowState() & ~Qt::WindowMinimized);
    help->show();
    help->raise();
    help->activateWindow();
    return help;
}
