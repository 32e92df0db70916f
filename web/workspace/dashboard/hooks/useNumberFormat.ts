import { useMemo } from 'react';
import { languageTag, useI18n } from '@/i18n';

/** Whole numbers in the locale's grouping. */
export function useNumberFormat(): (value: number) => string {
  const { locale } = useI18n();
  return useMemo(() => {
    const formatter = new Intl.NumberFormat(languageTag(locale), { maximumFractionDigits: 0 });
    return (value: number) => formatter.format(Number.isFinite(value) ? value : 0);
  }, [locale]);
}
