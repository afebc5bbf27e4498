#include "platform/theme.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QWidget>
#include <QtDebug>

namespace tavoredo {

using namespace Qt::StringLiterals;

namespace {
const QString kThemeFile = u":/theme/theme.qss"_s;
} // namespace

ThemeText ExpandThemeColours(const QString& text) {
    // "@name: value;" alone on its line, perhaps with a comment after it.
    static const QRegularExpression naming(
        uR"(^[ \t]*@([A-Za-z][A-Za-z0-9]*)[ \t]*:[ \t]*([^;\n]*?)[ \t]*;)"
        uR"([ \t]*(?:/\*.*?\*/[ \t]*)?(?:\n|$))"_s,
        QRegularExpression::MultilineOption);
    static const QRegularExpression use(uR"(@([A-Za-z][A-Za-z0-9]*))"_s);
    // A colour in hexadecimal; an object name ("#panInfo") has letters past F.
    static const QRegularExpression written(uR"(#[0-9A-Fa-f]{3,8}\b)"_s);

    ThemeText theme;
    QHash<QString, QString> values;
    QHash<QString, QString> nameOfValue;
    QString rules;
    qsizetype from = 0;
    for (auto it = naming.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        rules += QStringView(text).mid(from, m.capturedStart() - from);
        from = m.capturedEnd();
        const QString name = m.captured(1);
        const QString value = m.captured(2);
        if (values.contains(name)) {
            theme.errors.append(u"colour named twice: "_s + name);
            continue;
        }
        const QString key = value.toUpper();
        if (const auto other = nameOfValue.constFind(key); other != nameOfValue.cend())
            theme.errors.append(u"one colour under two names: "_s + *other + u" and "_s + name);
        else
            nameOfValue.insert(key, name);
        values.insert(name, value);
        theme.colours.append({name, value});
    }
    rules += QStringView(text).mid(from);

    for (auto it = written.globalMatch(rules); it.hasNext();)
        theme.errors.append(u"colour written in a rule instead of named: "_s +
                            it.next().captured());

    QSet<QString> used;
    from = 0;
    for (auto it = use.globalMatch(rules); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        theme.styleSheet += QStringView(rules).mid(from, m.capturedStart() - from);
        from = m.capturedEnd();
        const auto value = values.constFind(m.captured(1));
        if (value == values.cend()) {
            theme.errors.append(u"colour never named: "_s + m.captured());
            theme.styleSheet += m.captured();
        } else {
            theme.styleSheet += *value;
            used.insert(m.captured(1));
        }
    }
    theme.styleSheet += QStringView(rules).mid(from);
    for (const auto& [name, value] : std::as_const(theme.colours))
        if (!used.contains(name))
            theme.errors.append(u"colour named but never used: "_s + name);
    return theme;
}

const QString& ThemeStyleSheet() {
    static const QString sheet = [] {
        QFile file(kThemeFile);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            qWarning("The theme %s cannot be read", qUtf8Printable(kThemeFile));
            return QString();
        }
        ThemeText theme = ExpandThemeColours(QString::fromUtf8(file.readAll()));
        for (const QString& error : theme.errors)
            qWarning("Theme %s: %s", qUtf8Printable(kThemeFile), qUtf8Printable(error));
        return theme.styleSheet;
    }();
    return sheet;
}

void ApplyTheme(QWidget* widget) {
    widget->setStyleSheet(ThemeStyleSheet());
}

} // namespace tavoredo
