#include "lease/contractcode.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tavoredo::lease {

namespace {

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
bool IsCodeCharacter(QChar c) {
    return IsDigit(c) || (c >= u'A' && c <= u'Z');
}

bool DigitsOnly(QStringView text) {
    return std::all_of(text.begin(), text.end(), IsDigit);
}
bool CodeCharactersOnly(QStringView text) {
    return std::all_of(text.begin(), text.end(), IsCodeCharacter);
}

} // namespace

QString ContractCodeProblem(const QString& code) {
    if (code.isEmpty())
        return {};
    QStringList problems;
    if (code.contains(u' '))
        problems << u"contiene spazi"_s;
    if (std::any_of(code.begin(), code.end(), [](QChar c) { return c >= u'a' && c <= u'z'; }))
        problems << u"contiene lettere minuscole (va scritto in maiuscolo)"_s;
    QString others;
    for (const QChar c : code)
        if (!IsCodeCharacter(c) && c != u' ' && !(c >= u'a' && c <= u'z') && !others.contains(c))
            others += c;
    if (!others.isEmpty())
        problems << u"contiene caratteri non ammessi (\"%1\"): solo lettere e cifre"_s.arg(others);

    if (code.size() == 16) {
        if (!DigitsOnly(QStringView(code).mid(3, 2)))
            problems
                << u"nella forma a 16 caratteri l'anno (caratteri 4 e 5) non è di sole cifre"_s;
        if (!DigitsOnly(QStringView(code).mid(7, 6)))
            problems << u"nella forma a 16 caratteri il numero (caratteri da 8 a 13) non è di sole "
                        "cifre"_s;
        if (!DigitsOnly(QStringView(code).mid(13, 3)))
            problems
                << u"nella forma a 16 caratteri il sottonumero (caratteri da 14 a 16) non è di "
                   "sole cifre"_s;
    } else if (code.size() == 17) {
        // Office 3, year 2, series 1, number 6, sub-number 3, two check letters
        // ("TNU15T000123000AB"), as the receipt of a registration gives it.
        if (!DigitsOnly(QStringView(code).mid(3, 2)))
            problems << u"l'anno (caratteri 4 e 5) non è di sole cifre"_s;
        if (!DigitsOnly(QStringView(code).mid(6, 6)))
            problems << u"il numero (caratteri da 7 a 12) non è di sole cifre"_s;
        if (!DigitsOnly(QStringView(code).mid(12, 3)))
            problems << u"il sottonumero (caratteri da 13 a 15) non è di sole cifre"_s;
        if (std::any_of(code.begin() + 15, code.end(), IsDigit))
            problems << u"i due caratteri di controllo (16 e 17) non sono lettere"_s;
    } else {
        problems << u"ha %1 caratteri: ne servono 17 (16 nella forma con ufficio, anno, serie, "
                    "numero e sottonumero)"_s.arg(code.size());
    }
    if (problems.isEmpty())
        return {};
    return u"Il codice identificativo del contratto "_s + problems.join(u"; "_s) + u'.';
}

ContractCode ContractCodeFromParts(const QString& office, const QString& year,
                                   const QString& series, const QString& number,
                                   const QString& subNumber) {
    ContractCode result;
    QStringList missing;
    if (office.isEmpty())
        missing << u"codice ufficio"_s;
    if (year.isEmpty())
        missing << u"anno di registrazione"_s;
    if (series.isEmpty())
        missing << u"serie"_s;
    if (number.isEmpty())
        missing << u"numero di registrazione"_s;
    if (!missing.isEmpty()) {
        result.outcome = MissingDataOutcome(missing);
        return result;
    }
    QStringList wrong;
    if (office.size() != 3 || !CodeCharactersOnly(office))
        wrong << u"codice ufficio di 3 lettere o cifre"_s;
    if ((year.size() != 2 && year.size() != 4) || !DigitsOnly(year))
        wrong << u"anno di registrazione di 4 cifre"_s;
    if (series.size() > 2 || !CodeCharactersOnly(series))
        wrong << u"serie di 1 o 2 lettere o cifre"_s;
    if (number.size() > 6 || !DigitsOnly(number))
        wrong << u"numero di registrazione fino a 6 cifre"_s;
    if (subNumber.size() > 3 || !DigitsOnly(subNumber))
        wrong << u"sottonumero fino a 3 cifre"_s;
    if (!wrong.isEmpty()) {
        result.outcome =
            NotComputedOutcome(u"estremi di registrazione da correggere: "_s + wrong.join(u", "_s));
        return result;
    }
    result.code = office + year.right(2) + series.rightJustified(2, u'0') +
                  number.rightJustified(6, u'0') +
                  (subNumber.isEmpty() ? u"000"_s : subNumber.rightJustified(3, u'0'));
    return result;
}

ContractCode ContractCodeForF24(const LeaseFacts& lease) {
    const QString problem = ContractCodeProblem(lease.contractCode);
    if (!lease.contractCode.isEmpty() && problem.isEmpty())
        return {{}, lease.contractCode};
    ContractCode fromParts = ContractCodeFromParts(lease.office, lease.year, lease.series,
                                                   lease.number, lease.subNumber);
    if (fromParts.outcome.status == Status::MissingData) {
        QStringList missing = fromParts.outcome.missing;
        missing.prepend(lease.contractCode.isEmpty() ? u"codice identificativo del contratto"_s
                                                     : u"codice identificativo valido"_s);
        fromParts.outcome = MissingDataOutcome(missing);
    }
    if (!problem.isEmpty())
        fromParts.outcome.notes << problem;
    return fromParts;
}

} // namespace tavoredo::lease
