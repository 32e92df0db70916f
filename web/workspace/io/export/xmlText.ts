// Text placed into XML and HTML markup.

// Characters XML 1.0 does not allow (pasted text carries some, such as U+000B):
// one of them makes a whole XHTML page malformed.
const XML_INVALID = /[\u0000-\u0008\u000B\u000C\u000E-\u001F\uFFFE\uFFFF]|[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g;

export function stripControlCharacters(text: string): string {
  return text.replace(XML_INVALID, '');
}

const ENTITIES: Record<string, string> = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' };

/** & < > " ' as entities, XML-invalid characters dropped. */
export function escapeXml(text: string): string {
  return stripControlCharacters(String(text)).replace(/[&<>"']/g, (c) => ENTITIES[c]);
}
