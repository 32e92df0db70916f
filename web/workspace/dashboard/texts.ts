// Notices for the failure paths this page adds. The shared dictionaries hold a
// fixed set of keys per namespace, so these keep their own table, complete in
// every locale (the record type makes a missing text a compile error).
import type { LocaleId } from '@/i18n';

export type DashboardNotice = 'createFailed' | 'createFailedDesc' | 'deleteFailed' | 'coverUnreadable' | 'coverTooLarge';

const notices: Record<LocaleId, Record<DashboardNotice, string>> = {
  en: {
    createFailed: 'Could not create the project',
    createFailedDesc: 'Nothing was kept. Please try again.',
    deleteFailed: 'Could not delete the project',
    coverUnreadable: 'This file could not be read as an image.',
    coverTooLarge: 'This image is too large to use as a cover.',
  },
  ru: {
    createFailed: 'Не удалось создать проект',
    createFailedDesc: 'Ничего не сохранено. Попробуйте ещё раз.',
    deleteFailed: 'Не удалось удалить проект',
    coverUnreadable: 'Этот файл не удалось прочитать как изображение.',
    coverTooLarge: 'Это изображение слишком большое для обложки.',
  },
  ua: {
    createFailed: 'Не вдалося створити проєкт',
    createFailedDesc: 'Нічого не збережено. Спробуйте ще раз.',
    deleteFailed: 'Не вдалося видалити проєкт',
    coverUnreadable: 'Цей файл не вдалося прочитати як зображення.',
    coverTooLarge: 'Це зображення завелике для обкладинки.',
  },
  zh: {
    createFailed: '无法创建项目',
    createFailedDesc: '未保留任何内容，请重试。',
    deleteFailed: '无法删除项目',
    coverUnreadable: '无法将此文件读取为图片。',
    coverTooLarge: '此图片过大，无法用作封面。',
  },
  ar: {
    createFailed: 'تعذّر إنشاء المشروع',
    createFailedDesc: 'لم يُحفظ أي شيء. حاول مرة أخرى.',
    deleteFailed: 'تعذّر حذف المشروع',
    coverUnreadable: 'تعذّرت قراءة هذا الملف كصورة.',
    coverTooLarge: 'هذه الصورة كبيرة جدًا لاستخدامها غلافًا.',
  },
};

export function dashboardNotice(locale: LocaleId, key: DashboardNotice): string {
  return (notices[locale] ?? notices.en)[key];
}
