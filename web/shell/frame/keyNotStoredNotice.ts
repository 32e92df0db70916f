// The warning shown when the keyring refuses an AI key. The shared dictionaries
// hold a fixed set of keys, so this notice keeps its own texts in every locale.
import { isLocaleId, type LocaleId } from '../../i18n/locales';
import { readStoredLocale } from '../../i18n/storedLocale';

export interface KeyNotStoredNotice {
  title: string;
  description: string;
}

const notices: Record<LocaleId, KeyNotStoredNotice> = {
  en: {
    title: 'AI key not saved — the system keyring is unavailable',
    description: 'The key works until Quillstead is closed. Start the keyring service and save the key again.',
  },
  ru: {
    title: 'Ключ ИИ не сохранён — системное хранилище ключей недоступно',
    description: 'Ключ будет работать до закрытия Quillstead. Запустите службу хранилища ключей и сохраните ключ ещё раз.',
  },
  ua: {
    title: 'Ключ ШІ не збережено — системне сховище ключів недоступне',
    description: 'Ключ працюватиме до закриття Quillstead. Запустіть службу сховища ключів і збережіть ключ ще раз.',
  },
  zh: {
    title: 'AI 密钥未保存——系统密钥环不可用',
    description: '在关闭 Quillstead 之前，该密钥仍可使用。请启动密钥环服务，然后重新保存密钥。',
  },
  ar: {
    title: 'لم يُحفظ مفتاح الذكاء الاصطناعي — حلقة مفاتيح النظام غير متاحة',
    description: 'يبقى المفتاح صالحًا حتى إغلاق Quillstead. شغّل خدمة حلقة المفاتيح ثم احفظ المفتاح مرة أخرى.',
  },
};

// Raised outside React's tree; the provider keeps the document's
// `lang` on this window's locale, and the stored choice covers the time before it.
export function currentLocale(): LocaleId {
  const lang = globalThis.document?.documentElement?.getAttribute('lang');
  return isLocaleId(lang) ? lang : readStoredLocale();
}

export function keyNotStoredNotice(locale: LocaleId = currentLocale()): KeyNotStoredNotice {
  return notices[locale] ?? notices.en;
}
