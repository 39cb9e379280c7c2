/*
 * Rewrites characters in place, so the length stays the same and unlisted characters pass through:
 * 'Door/gate: who?' becomes 'Door-gate- who.'.
 */
#include "edit/clean_file_name.h"

namespace sondrel {

QString CleanFileName(const QString &text) {
    QString clean = text;
    for (QChar &c : clean) {
        switch (c.unicode()) {
        case u'\\':
        case u'/':
        case u':':
        case u'*':
        case u'<':
        case u'>':
        case u'|':
            c = u'-';
            break;
        case u'?':
            c = u'.';
            break;
        case u'"':
            c = u'\'';
            break;
        default:
            break;
        }
    }
    return clean;
}

} // namespace sondrel
