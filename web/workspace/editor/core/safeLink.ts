export const ALLOWED_LINK_PROTOCOLS = ['http', 'https', 'mailto'] as const;

// Control characters and white space inside a scheme ("java\tscript:") are
// ignored by browsers, so they are removed before the scheme is read.
const SCHEME_NOISE = /[\u0000-\u0020\u007f-\u009f]/g;

/** The href when it is an absolute http, https or mailto link; otherwise null. */
export function safeLinkHref(href: string | null | undefined): string | null {
  if (!href) return null;
  const trimmed = href.trim();
  const scheme = /^([a-z][a-z0-9+.-]*):/i.exec(trimmed.replace(SCHEME_NOISE, ''));
  if (!scheme) return null;
  const protocol = scheme[1].toLowerCase();
  if (!(ALLOWED_LINK_PROTOCOLS as readonly string[]).includes(protocol)) return null;
  try {
    const url = new URL(trimmed);
    if (url.protocol !== `${protocol}:`) return null;
    return url.href;
  } catch {
    return null;
  }
}
